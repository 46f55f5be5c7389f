// A river reach with a height grid, a world water model and the wall cube, as
// the set-up leaves it with the build tools on, and helpers for pieces on it.
#pragma once

#include "Components/BoxComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "ReachTestFixture.h"
#include "UObject/UObjectGlobals.h"

#include <optional>

class PieceTest : public ReachTest
{
protected:
	/** The stored height of the flat ground. */
	static constexpr int32 FlatStored = 3328;

	void SetUp() override
	{
		ReachTest::SetUp();
		FillHeightGrid([](int32, int32) { return FlatStored; });
		Access::WorldModel(*Reach).Reset(new FPatchModel(1008, 1008, 0.75, true));
		Access::BarrierMesh(*Reach) = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
		ASSERT_NE(Access::BarrierMesh(*Reach), nullptr);
	}

	/** The height of a stored grid value, cm, as the reach computes it. */
	static double GridCm(int32 Stored) { return Stored * 0.3906309605554284 + 0.0 + -600.0; }
	static double FlatCm() { return GridCm(FlatStored); }

	/** World x or y of a vertex (or a fraction between vertices), cm. */
	static double VertexCm(double Vertex) { return Vertex * 75.0 - 37800.0; }
	static FVector2D VertexAt(double I, double J) { return FVector2D(VertexCm(I), VertexCm(J)); }

	/** Sets vertex (I, J) to exactly Cm, both the ground now and the base ground. */
	void SetGround(int32 I, int32 J, double Cm)
	{
		Access::HeightGrid(*Reach)[I + 1009 * J] = 0;
		Access::HeightEdits(*Reach).Add(FIntPoint(I, J), Cm + 600.0);
		Access::HeightBaselines(*Reach).Add(FIntPoint(I, J), Cm + 600.0);
	}

	/** A free candidate between two world points, with its faces. */
	FBarrierPiece FreeCandidate(const FVector2D& EndA, const FVector2D& EndB, double TopCm, bool bSluice = false)
	{
		FBarrierPiece Piece;
		Piece.Key = {Access::NextPieceId(*Reach), 0, 2};
		Piece.TopCm = TopCm;
		Piece.bSluice = bSluice;
		Piece.bFree = true;
		Piece.EndA = EndA;
		Piece.EndB = EndB;
		Access::ComputePieceFaces(*Reach, Piece);
		return Piece;
	}

	static FBarrierPiece GridCandidate(const FBarrierKey& Face, double TopCm, bool bSluice = false)
	{
		FBarrierPiece Piece;
		Piece.Key = Face;
		Piece.TopCm = TopCm;
		Piece.bSluice = bSluice;
		return Piece;
	}

	/** Places a free piece and gives back its key; fails the test when it is refused. */
	FBarrierKey PlaceFree(const FVector2D& EndA, const FVector2D& EndB, double TopCm, bool bSluice = false)
	{
		const FBarrierPiece Candidate = FreeCandidate(EndA, EndB, TopCm, bSluice);
		EXPECT_TRUE(Access::PlacePiece(*Reach, Candidate));
		return Candidate.Key;
	}

	/** The candidate of a wall standing on Below. */
	FBarrierPiece StackedCandidate(const FBarrierKey& Below)
	{
		FBarrierPiece Piece = *Access::BarrierPieces(*Reach).Find(Below);
		FBarrierPiece Candidate;
		Candidate.Key = {Access::NextPieceId(*Reach), 0, 2};
		Candidate.TopCm = Piece.TopCm + 90.0;
		Candidate.bFree = true;
		Candidate.bEndSnapped = true;
		Candidate.EndA = Piece.EndA;
		Candidate.EndB = Piece.EndB;
		Candidate.BlockedFaces = Piece.BlockedFaces;
		Candidate.Below = Below;
		Candidate.bStacked = true;
		return Candidate;
	}

	FBarrierPiece& Stored(const FBarrierKey& Key) { return *Access::BarrierPieces(*Reach).Find(Key); }

	/** The model face between a face key's two cells, if one is written. */
	std::optional<FPatchFace> ModelFace(const FBarrierKey& Face) const
	{
		const FPatchModel& Model = *Access::WorldModel(*Reach);
		const FIntPoint Across = Face.FaceNeighbourCell();
		const auto Found = Model.Faces.find(Model.FaceKey(Face.X, Face.Y, Across.X, Across.Y));
		if (Found == Model.Faces.end())
		{
			return std::nullopt;
		}
		return Found->second;
	}

	void ExpectModelFace(const FBarrierKey& Face, double High, double Low, double Fraction) const
	{
		const std::optional<FPatchFace> Written = ModelFace(Face);
		ASSERT_TRUE(Written.has_value()) << "face {" << Face.X << ", " << Face.Y << ", " << Face.Dir << "}";
		EXPECT_DOUBLE_EQ(Written->CrestHigh, High);
		EXPECT_DOUBLE_EQ(Written->CrestLow, Low);
		EXPECT_EQ(Written->LowFraction, Fraction);
	}
};

inline bool operator==(const FPatchFace& A, const FPatchFace& B)
{
	return A.CrestHigh == B.CrestHigh && A.CrestLow == B.CrestLow && A.LowFraction == B.LowFraction;
}

inline std::ostream& operator<<(std::ostream& Stream, const FBarrierKey& Key)
{
	return Stream << "{" << Key.X << ", " << Key.Y << ", " << Key.Dir << "}";
}
