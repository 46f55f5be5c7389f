#include "PieceTestFixture.h"

namespace
{
	class PieceFacesTest : public PieceTest
	{
	protected:
		TArray<FBarrierKey> Faces(double UA, double VA, double UB, double VB)
		{
			FBarrierPiece Piece;
			Piece.bFree = true;
			Piece.EndA = VertexAt(UA, VA);
			Piece.EndB = VertexAt(UB, VB);
			Piece.BlockedFaces.Add({1, 2, 3});
			Access::ComputePieceFaces(*Reach, Piece);
			return TArray<FBarrierKey>(Piece.BlockedFaces);
		}
	};
}

TEST_F(PieceFacesTest, FacesAlongTheGridEdgesNearestTheSegment)
{
	const struct
	{
		const char* Name;
		double UA, VA, UB, VB;
		TArray<FBarrierKey> Expected;
	} Cases[] = {
		// Both ends round to vertex (100, 100): the face under the midpoint, by the longer extent.
		{"short along x", 99.8, 99.96, 100.3, 100.02, {{100, 100, 0}}},
		{"short along y", 99.96, 99.8, 100.02, 100.3, {{100, 100, 1}}},
		{"short, midpoint west of the vertex", 99.6, 99.9, 100.2, 100.0, {{99, 100, 0}}},
		{"one row edge", 100.0, 100.0, 101.0, 100.0, {{100, 100, 0}}},
		{"one column edge, ends given backwards", 100.0, 101.0, 100.0, 100.0, {{100, 100, 1}}},
		// Diagonal neighbours, nothing placed: the corner nearer the line, the first on a tie.
		{"diagonal up, tie", 100.0, 100.0, 101.0, 101.0, {{100, 100, 0}, {101, 100, 1}}},
		{"diagonal down, tie", 100.0, 101.0, 101.0, 100.0, {{100, 101, 0}, {101, 100, 1}}},
		{"diagonal up, ends given backwards", 101.0, 101.0, 100.0, 100.0, {{100, 100, 0}, {101, 100, 1}}},
		{"diagonal, nearer the upper corner", 100.0, 100.0, 100.7, 100.9, {{100, 100, 1}, {100, 101, 0}}},
		{"diagonal at 30 degrees", 101.0, 100.0, 101.0 + 0.8660254037844386, 100.5, {{101, 100, 0}, {102, 100, 1}}},
		// Longer segments walk the edges, stepping to the neighbour nearer the line (columns on ties).
		{"walk", 100.0, 100.0, 103.0, 101.0, {{100, 100, 0}, {101, 100, 0}, {102, 100, 1}, {102, 101, 0}}},
		{"walk down", 100.0, 102.0, 101.0, 100.0, {{100, 101, 1}, {100, 101, 0}, {101, 100, 1}}},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Faces(Case.UA, Case.VA, Case.UB, Case.VB), Case.Expected) << Case.Name;
	}
}

TEST_F(PieceFacesTest, ADiagonalTurnsRoundTheCornerWithFewerPieces)
{
	ASSERT_TRUE(Access::PlacePiece(*Reach, GridCandidate({100, 100, 0}, FlatCm() + 90.0)));
	EXPECT_EQ(Faces(100.0, 100.0, 101.0, 101.0), (TArray<FBarrierKey>{{100, 100, 1}, {100, 101, 0}}));
	// One piece on each pair: the tie goes by the line again.
	ASSERT_TRUE(Access::PlacePiece(*Reach, GridCandidate({100, 101, 0}, FlatCm() + 90.0)));
	EXPECT_EQ(Faces(100.0, 100.0, 101.0, 101.0), (TArray<FBarrierKey>{{100, 100, 0}, {101, 100, 1}}));
	EXPECT_EQ(Faces(100.0, 100.0, 100.7, 100.9), (TArray<FBarrierKey>{{100, 100, 1}, {100, 101, 0}}));
}
