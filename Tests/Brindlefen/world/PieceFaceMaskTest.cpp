#include "PieceFaceMask.h"

#include <gtest/gtest.h>

TEST(PieceFaceMaskTest, OnlyTheRegistrysFacesMayLeadToAPieceWhileItIsBuilt)
{
	TMap<FBarrierKey, FBarrierPiece> Pieces;
	TMap<FBarrierKey, FBarrierKey> FaceOwners;
	TMap<FBarrierKey, FBarrierKey> StackLinks;
	Pieces.Add({10, 20, 0}, FBarrierPiece());
	Pieces.Add({1, 0, 2}, FBarrierPiece());
	FaceOwners.Add({30, 40, 1}, {1, 0, 2});
	StackLinks.Add({50, 60, 1}, {2, 0, 2});
	FPieceFaceMask Mask;
	EXPECT_TRUE(Mask.MayHavePiece({11, 20, 0})) << "not built yet: every face may";

	Mask.Build(Pieces, FaceOwners, StackLinks);
	struct FCase
	{
		FBarrierKey Face;
		bool bMay;
	};
	const FCase Cases[] = {
		{{10, 20, 0}, true},   // a grid piece's key
		{{10, 20, 1}, false},  // the other face of the same cell
		{{30, 40, 1}, true},   // a face a free piece owns
		{{30, 40, 0}, false},
		{{50, 60, 1}, true},   // a stack's key
		{{11, 20, 0}, false},
		{{1, 0, 2}, true},	   // not a face: looked up as it is
		{{-1, 20, 0}, true},   // outside the grid: looked up as it is
		{{10, 1008, 0}, true},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Mask.MayHavePiece(Case.Face), Case.bMay) << Case.Face.X << ", " << Case.Face.Y << ", " << Case.Face.Dir;
	}

	// Built again, it forgets the faces that went; released, it says nothing.
	Pieces.Remove({10, 20, 0});
	Pieces.Add({12, 20, 0}, FBarrierPiece());
	Mask.Build(Pieces, FaceOwners, StackLinks);
	EXPECT_FALSE(Mask.MayHavePiece({10, 20, 0}));
	EXPECT_TRUE(Mask.MayHavePiece({12, 20, 0}));
	Mask.Release();
	EXPECT_TRUE(Mask.MayHavePiece({10, 20, 0}));
	EXPECT_TRUE(Mask.MayHavePiece({11, 21, 1}));
}
