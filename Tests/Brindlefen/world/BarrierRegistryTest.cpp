/*
 * Checks which barrier piece is found for a face between two cells, by filling the registry's maps
 * directly and then asking FindPieceOfFace. A grid piece is stored under its face, while a free
 * piece is stored under an id and reached through the face owners. Stacked pieces are linked from
 * the one below, so a lookup has to end at the top of the stack. The helpers must keep these maps
 * in step, as the lookups depend on what they leave behind.
 */
#include "ReachTestFixture.h"

namespace
{
	/** Writes the registry as PlacePiece leaves it, without meshes or model faces. */
	class BarrierRegistryTest : public ReachTest
	{
	protected:
		// Leaves the face owners and BlockedFaces empty, so the piece can be found only by its own
		// key.
		FBarrierKey AddGridPiece(const FBarrierKey& Face, double TopCm)
		{
			FBarrierPiece Piece;
			Piece.Key = Face;
			Piece.TopCm = TopCm;
			Access::BarrierPieces(*Reach).Add(Face, Piece);
			return Face;
		}

		FBarrierKey AddFreePiece(std::initializer_list<FBarrierKey> Faces, double TopCm)
		{
			// A reference, so that the increment below advances the reach's own counter and the
			// next piece gets a new id.
			int32& NextId = Access::NextPieceId(*Reach);
			FBarrierPiece Piece;
			// Face keys end in 0 or 1, so the 2 keeps an id from being mistaken for a face.
			Piece.Key = {NextId++, 0, 2};
			Piece.TopCm = TopCm;
			Piece.bFree = true;
			for (const FBarrierKey& Face : Faces)
			{
				Piece.BlockedFaces.Add(Face);
				Access::FaceOwners(*Reach).Add(Face, Piece.Key);
			}
			Access::BarrierPieces(*Reach).Add(Piece.Key, Piece);
			return Piece.Key;
		}

		// Below must be in the registry and be the top of its stack, since the link added here is
		// the only one from it.
		FBarrierKey StackOn(const FBarrierKey& Below)
		{
			int32& NextId = Access::NextPieceId(*Reach);
			// The copy brings the faces and the height along. The face owners still name the
			// bottom piece, and only the link leads up from it.
			FBarrierPiece Piece = *Access::BarrierPieces(*Reach).Find(Below);
			Piece.Key = {NextId++, 0, 2};
			Piece.TopCm += 90.0;
			Piece.Below = Below;
			Piece.bStacked = true;
			Access::StackLinks(*Reach).Add(Below, Piece.Key);
			Access::BarrierPieces(*Reach).Add(Piece.Key, Piece);
			return Piece.Key;
		}

		void RemoveTop(const FBarrierKey& Top)
		{
			// Copied, because the entry is needed for unlinking before it is removed. Top must
			// carry no other piece.
			const FBarrierPiece Piece = *Access::BarrierPieces(*Reach).Find(Top);
			if (Piece.bStacked)
			{
				// A stacked piece gives up only its link. Its faces belong to the bottom piece and
				// must stay owned.
				Access::StackLinks(*Reach).Remove(Piece.Below);
			}
			else
			{
				for (const FBarrierKey& Face : Piece.BlockedFaces)
				{
					Access::FaceOwners(*Reach).Remove(Face);
				}
			}
			Access::BarrierPieces(*Reach).Remove(Top);
		}

		/** The key of the piece found over Face, or {-1, -1, -1} for none. */
		FBarrierKey Found(const FBarrierKey& Face) const
		{
			const FBarrierPiece* Piece = Access::FindPieceOfFace(*Reach, Face);
			return Piece ? Piece->Key : FBarrierKey{-1, -1, -1};
		}
	};

	const FBarrierKey None{-1, -1, -1};
}

TEST(BarrierKeyFaces, FaceKeysAndTheirCells)
{
	// A face is named after the cell with the higher coordinate, whichever cell comes first: rows
	// 19 and 20 give 20 both times. The last number is 0 between rows and 1 between columns.
	EXPECT_EQ(FBarrierKey::FaceBetween(10, 20, 10, 19), (FBarrierKey{10, 20, 0}));
	EXPECT_EQ(FBarrierKey::FaceBetween(10, 19, 10, 20), (FBarrierKey{10, 20, 0}));
	EXPECT_EQ(FBarrierKey::FaceBetween(10, 19, 10, 18), (FBarrierKey{10, 19, 0}));
	EXPECT_EQ(FBarrierKey::FaceBetween(10, 20, 9, 20), (FBarrierKey{10, 20, 1}));
	EXPECT_EQ(FBarrierKey::FaceBetween(9, 20, 10, 20), (FBarrierKey{10, 20, 1}));

	EXPECT_EQ((FBarrierKey{10, 20, 0}).FaceCell(), FIntPoint(10, 20));
	EXPECT_EQ((FBarrierKey{10, 20, 0}).FaceNeighbourCell(), FIntPoint(10, 19));
	EXPECT_EQ((FBarrierKey{10, 20, 1}).FaceNeighbourCell(), FIntPoint(9, 20));
}

TEST_F(BarrierRegistryTest, NoPieceMeansNoPieceOnAnyFace)
{
	for (const FBarrierKey& Face : {FBarrierKey{0, 0, 0}, FBarrierKey{0, 5, 1}, FBarrierKey{500, 500, 0},
			 FBarrierKey{1007, 1007, 1}})
	{
		EXPECT_EQ(Found(Face), None);
	}
}

TEST_F(BarrierRegistryTest, GridAndFreePiecesAreFoundOnTheirOwnFacesOnly)
{
	const FBarrierKey Grid = AddGridPiece({10, 20, 0}, 780.0);
	const FBarrierKey Free = AddFreePiece({{30, 40, 0}, {31, 40, 1}}, 800.0);

	EXPECT_EQ(Found({10, 20, 0}), Grid);
	EXPECT_EQ(Found({10, 19, 0}), None) << "the face between (10, 19) and (10, 18)";
	EXPECT_EQ(Found({10, 20, 1}), None) << "the face between (10, 20) and (9, 20)";
	EXPECT_EQ(Found({30, 40, 0}), Free);
	EXPECT_EQ(Found({31, 40, 1}), Free);
	EXPECT_EQ(Found({31, 40, 0}), None);
}

TEST_F(BarrierRegistryTest, FaceOwnersComeBeforeTheFaceKeyItself)
{
	AddGridPiece({12, 12, 0}, 700.0);
	// Both pieces now claim one face, the grid piece by its key and the free one as owner.
	const FBarrierKey Free = AddFreePiece({{12, 12, 0}}, 750.0);
	EXPECT_EQ(Found({12, 12, 0}), Free);
}

TEST_F(BarrierRegistryTest, StacksOfOneToThreeGiveTheTopPiece)
{
	const FIntPoint Faces[] = {{50, 60}, {51, 60}};
	const FBarrierKey First = AddFreePiece({{50, 60, 0}, {51, 60, 0}}, 780.0);
	const auto ExpectTop = [&](const FBarrierKey& Top, const char* Stack)
	{
		for (const FIntPoint& Face : Faces)
		{
			const FBarrierPiece* Piece = Access::FindPieceOfFace(*Reach, {Face.X, Face.Y, 0});
			ASSERT_NE(Piece, nullptr) << Stack;
			EXPECT_EQ(Piece->Key, Top) << Stack;
		}
	};
	ExpectTop(First, "one piece");

	const FBarrierKey Second = StackOn(First);
	ExpectTop(Second, "two pieces");
	// Each level adds 90 cm: 780, then 870, then 960.
	EXPECT_DOUBLE_EQ(Access::FindPieceOfFace(*Reach, {50, 60, 0})->TopCm, 870.0);

	const FBarrierKey Third = StackOn(Second);
	ExpectTop(Third, "three pieces");
	EXPECT_DOUBLE_EQ(Access::FindPieceOfFace(*Reach, {51, 60, 0})->TopCm, 960.0);

	// Taken down from the top, since removing a lower piece would leave the link to the one above
	// it dangling.
	RemoveTop(Third);
	ExpectTop(Second, "the third removed");
	RemoveTop(Second);
	ExpectTop(First, "the second removed");
	RemoveTop(First);
	EXPECT_EQ(Found({50, 60, 0}), None);
	EXPECT_EQ(Found({51, 60, 0}), None);
}

TEST_F(BarrierRegistryTest, RemovedSlotsAreReusedWithoutMixingUpFaces)
{
	const FBarrierKey A = AddFreePiece({{100, 100, 0}}, 700.0);
	const FBarrierKey B = AddFreePiece({{200, 200, 1}}, 710.0);
	const FBarrierKey C = AddGridPiece({300, 300, 0}, 720.0);
	RemoveTop(B);
	// D takes B's slot in the maps, E a new one.
	const FBarrierKey D = AddFreePiece({{400, 400, 1}}, 730.0);
	const FBarrierKey E = AddGridPiece({200, 200, 1}, 740.0);

	EXPECT_EQ(Found({100, 100, 0}), A);
	EXPECT_EQ(Found({200, 200, 1}), E) << "the face B freed now holds a grid piece";
	EXPECT_DOUBLE_EQ(Access::FindPieceOfFace(*Reach, {200, 200, 1})->TopCm, 740.0);
	EXPECT_EQ(Found({300, 300, 0}), C);
	EXPECT_EQ(Found({400, 400, 1}), D);
	EXPECT_EQ(Found(B), None);
	// Only free pieces use up ids: A has 1 and B has 2, the grid piece C takes none, so D gets 3
	// although B is gone.
	EXPECT_EQ(D.X, 3) << "ids are never reused";
}

TEST_F(BarrierRegistryTest, AnOpenSluiceIsStillTheFacesPiece)
{
	AddGridPiece({7, 8, 1}, 760.0);
	// Set in the registry's own entry, so the lookup sees the open state, which must not hide the
	// piece.
	Access::BarrierPieces(*Reach).Find({7, 8, 1})->bSluice = true;
	Access::BarrierPieces(*Reach).Find({7, 8, 1})->bOpen = true;
	const FBarrierPiece* Piece = Access::FindPieceOfFace(*Reach, {7, 8, 1});
	ASSERT_NE(Piece, nullptr);
	EXPECT_TRUE(Piece->bOpen);
}
