/*
 * Checks which barrier pieces a reach accepts, and that placing one follows the same rule. The
 * table-driven tests copy a candidate that would be accepted, alter it and ask again, so a refusal
 * points to the alteration. Grid pieces, free pieces and walls stacked on free walls are held to
 * different limits. Candidates are plain values and can be altered freely, but a successful
 * placement or a ground change stays in the reach, so later checks in a test depend on earlier
 * ones.
 */
#include "PieceTestFixture.h"

#include <functional>

namespace
{
	/** A face whose two vertices stand at 710 and 700 cm. */
	class CanPlacePieceTest : public PieceTest
	{
	protected:
		void SetUp() override
		{
			PieceTest::SetUp();
			// The two vertices differ so that a test can tell which one the height limits are
			// measured from. From the lower, 700, a crest of 712 is 12 cm up; from the higher it
			// would be 2 cm.
			SetGround(100, 100, 710.0);
			SetGround(101, 100, 700.0);
		}

		// Column, row, direction. Direction 0 runs along a row, here from vertex (100, 100) to
		// (101, 100); direction 1 runs along a column.
		const FBarrierKey Face{100, 100, 0};
	};

	struct FPlacementCase
	{
		const char* Name;
		// Alters a fresh copy of the accepted candidate, so no case sees what another one did.
		std::function<void(FBarrierPiece&)> Change;
		bool bAccepted;
	};
}

TEST_F(CanPlacePieceTest, GridPiecesStandBetween12And425CmAboveTheLowerVertex)
{
	// Comparisons with NaN are false, so a test that only refuses crests below or above the limits
	// would let it through.
	const double Nan = std::numeric_limits<double>::quiet_NaN();
	const double Inf = std::numeric_limits<double>::infinity();
	// Both height limits are themselves refused: over 700 the crest must lie strictly between 712
	// and 1125. Columns and rows run from 0 to 1007, and a face lying along the outer edge is
	// refused, while one that merely touches the edge with an end is accepted.
	const FPlacementCase Cases[] = {
		{"crest 12 cm above", [](FBarrierPiece& P) { P.TopCm = 712.0; }, false},
		{"crest 12.5 cm above", [](FBarrierPiece& P) { P.TopCm = 712.5; }, true},
		{"crest 424.5 cm above", [](FBarrierPiece& P) { P.TopCm = 1124.5; }, true},
		{"crest 425 cm above", [](FBarrierPiece& P) { P.TopCm = 1125.0; }, false},
		{"crest not a number", [Nan](FBarrierPiece& P) { P.TopCm = Nan; }, false},
		{"crest infinite", [Inf](FBarrierPiece& P) { P.TopCm = Inf; }, false},
		{"a sluice", [](FBarrierPiece& P) { P.bSluice = true; }, true},
		{"no direction", [](FBarrierPiece& P) { P.Key.Dir = 2; }, false},
		{"column 1008", [](FBarrierPiece& P) { P.Key = {1008, 100, 0}; }, false},
		{"row 1008, along the north edge", [](FBarrierPiece& P) { P.Key = {100, 1008, 0}; }, false},
		{"row -1", [](FBarrierPiece& P) { P.Key = {100, -1, 1}; }, false},
		{"south edge", [](FBarrierPiece& P) { P.Key = {5, 0, 0}; }, false},
		{"west edge", [](FBarrierPiece& P) { P.Key = {0, 5, 1}; }, false},
		{"row face in column 0", [](FBarrierPiece& P) { P.Key = {0, 5, 0}; }, true},
		{"column face in row 0", [](FBarrierPiece& P) { P.Key = {5, 0, 1}; }, true},
		{"north-east corner faces", [](FBarrierPiece& P) { P.Key = {1007, 1007, 0}; }, true},
	};
	for (const FPlacementCase& Case : Cases)
	{
		FBarrierPiece Candidate = GridCandidate(Face, 790.0);
		Case.Change(Candidate);
		// The crest is reset only for a changed key, so that a refusal there comes from the key
		// and not from the height. The NaN and infinite cases keep their crest.
		if (!(Candidate.Key == Face) && FMath::IsFinite(Candidate.TopCm))
		{
			// Faces elsewhere stand on the flat ground.
			Candidate.TopCm = FlatCm() + 90.0;
		}
		EXPECT_EQ(Access::CanPlacePiece(*Reach, Candidate), Case.bAccepted) << Case.Name;
	}
}

TEST_F(CanPlacePieceTest, FreePiecesMayStandUpTo180CmBelowTheLowestVertex)
{
	const FBarrierPiece Plain = FreeCandidate(VertexAt(100, 100), VertexAt(101, 100), 790.0);
	// The limits below hold only if the piece blocks just this face, whose lowest vertex is 700:
	// 700 - 180 = 520 and 700 + 425 = 1125, both excluded.
	ASSERT_EQ(Plain.BlockedFaces.Num(), 1);
	ASSERT_EQ(Plain.BlockedFaces[0], Face);
	const FPlacementCase Cases[] = {
		{"crest 180 cm below", [](FBarrierPiece& P) { P.TopCm = 520.0; }, false},
		{"crest 179.5 cm below", [](FBarrierPiece& P) { P.TopCm = 520.5; }, true},
		{"crest 424.5 cm above", [](FBarrierPiece& P) { P.TopCm = 1124.5; }, true},
		{"crest 425 cm above", [](FBarrierPiece& P) { P.TopCm = 1125.0; }, false},
		{"no faces", [](FBarrierPiece& P) { P.BlockedFaces.Reset(); }, false},
		{"a second face on the edge", [](FBarrierPiece& P) { P.BlockedFaces.Add({0, 100, 1}); }, false},
		{"a second face outside the grid", [](FBarrierPiece& P) { P.BlockedFaces.Add({100, 1008, 0}); }, false},
		{"a second face lower down",
			[](FBarrierPiece& P)
			{
				// This face runs from vertex (101, 100) to (101, 101), so it brings one more
				// vertex into the search for the lowest ground.
				P.BlockedFaces.Add({101, 100, 1});
				P.TopCm = 520.5;
			},
			true},
	};
	for (const FPlacementCase& Case : Cases)
	{
		FBarrierPiece Candidate = Plain;
		Case.Change(Candidate);
		EXPECT_EQ(Access::CanPlacePiece(*Reach, Candidate), Case.bAccepted) << Case.Name;
	}

	// The second face's far vertex lowers the lowest ground, and with it the band.
	FBarrierPiece TwoFaces = Plain;
	TwoFaces.BlockedFaces.Add({101, 100, 1});
	TwoFaces.TopCm = 1100.0;
	EXPECT_TRUE(Access::CanPlacePiece(*Reach, TwoFaces));
	// With the lowest vertex at 600 the upper limit falls from 1125 to 1025: the crest of 1100 is
	// now refused and 1024.5 still fits.
	SetGround(101, 101, 600.0);
	EXPECT_FALSE(Access::CanPlacePiece(*Reach, TwoFaces));
	TwoFaces.TopCm = 1024.5;
	EXPECT_TRUE(Access::CanPlacePiece(*Reach, TwoFaces));
}

TEST_F(CanPlacePieceTest, TheGroundIsTheEditedGround)
{
	// Edits count for the test, not the baseline: digging a hole lets a lower crest stand.
	Access::HeightEdits(*Reach).Add(FIntPoint(101, 100), 1300.0 - 100.0);
	// The search for the lowest vertex starts from the largest double, so that the first height
	// read replaces it.
	double Lowest = std::numeric_limits<double>::max();
	ASSERT_TRUE(Access::TestPieceFace(*Reach, Face, Lowest));
	// Edits are stored 600 above the height they give: 1200 stands for 600 cm, as 1300 would for
	// 700.
	EXPECT_EQ(Lowest, 600.0);
	double BaseLowest = std::numeric_limits<double>::max();
	Access::BaseGroundOfFace(*Reach, Face, BaseLowest);
	EXPECT_EQ(BaseLowest, 700.0) << "the base ground leaves play edits out";
	Access::HeightBaselines(*Reach).Remove(FIntPoint(101, 100));
	BaseLowest = 650.0;
	Access::BaseGroundOfFace(*Reach, Face, BaseLowest);
	EXPECT_EQ(BaseLowest, -600.0) << "stored 0 without a baseline";
}

TEST_F(CanPlacePieceTest, TheReachMustBeReadyAndTheKeyNew)
{
	const FBarrierPiece Candidate = GridCandidate(Face, 790.0);
	ASSERT_TRUE(Access::CanPlacePiece(*Reach, Candidate));
	ASSERT_TRUE(Access::PlacePiece(*Reach, Candidate));
	EXPECT_FALSE(Access::CanPlacePiece(*Reach, Candidate)) << "key taken";
	// This candidate has a key of its own, so only the occupied face can refuse it.
	EXPECT_FALSE(Access::CanPlacePiece(*Reach, FreeCandidate(VertexAt(100, 100), VertexAt(101, 100), 790.0)))
		<< "face taken by a grid piece";

	const FBarrierPiece Other = GridCandidate({100, 101, 0}, FlatCm() + 90.0);
	EXPECT_TRUE(Access::CanPlacePiece(*Reach, Other));
	UStaticMesh* Cube = Access::BarrierMesh(*Reach);
	Access::BarrierMesh(*Reach) = nullptr;
	EXPECT_FALSE(Access::CanPlacePiece(*Reach, Other)) << "no cube";
	// The mesh is put back first, so that the next refusal is due to the missing world model
	// alone.
	Access::BarrierMesh(*Reach) = Cube;
	Access::WorldModel(*Reach).Reset();
	EXPECT_FALSE(Access::CanPlacePiece(*Reach, Other)) << "no world water";
}

TEST_F(CanPlacePieceTest, AFreePieceOnAnotherFreePiecesFaceIsRefused)
{
	const FBarrierKey First = PlaceFree(VertexAt(100, 100), VertexAt(101, 100), 790.0);
	ASSERT_EQ(Access::FaceOwners(*Reach).FindRef(Face), First);
	const FBarrierPiece Along = FreeCandidate(VertexAt(100.1, 100.2), VertexAt(101.1, 100.2), 790.0);
	ASSERT_EQ(Along.BlockedFaces.Num(), 1);
	EXPECT_FALSE(Access::CanPlacePiece(*Reach, Along));

	// A diagonal piece turns round the corner that has no piece on it.
	const FBarrierPiece Diagonal = FreeCandidate(VertexAt(100, 100), VertexAt(101, 101), 790.0);
	ASSERT_EQ(Diagonal.BlockedFaces.Num(), 2);
	EXPECT_EQ(Diagonal.BlockedFaces[0], (FBarrierKey{100, 100, 1}));
	EXPECT_EQ(Diagonal.BlockedFaces[1], (FBarrierKey{100, 101, 0}));
	EXPECT_TRUE(Access::CanPlacePiece(*Reach, Diagonal));
	FBarrierPiece Over = Diagonal;
	// The first face stays free, so a check of the first face alone would wrongly accept this
	// piece.
	Over.BlockedFaces[1] = Face;
	EXPECT_FALSE(Access::CanPlacePiece(*Reach, Over)) << "its second face taken";
}

TEST_F(CanPlacePieceTest, NoMoreThan512Pieces)
{
	for (int32 I = 1; I <= 512; ++I)
	{
		ASSERT_TRUE(Access::PlacePiece(*Reach, GridCandidate({I, 300, 0}, FlatCm() + 90.0))) << I;
	}
	// This face lies far from the filled row, so only the number of pieces stands in its way.
	// Removing any one piece makes room again.
	const FBarrierPiece Next = GridCandidate(Face, 790.0);
	EXPECT_FALSE(Access::CanPlacePiece(*Reach, Next));
	EXPECT_FALSE(Access::PlacePiece(*Reach, Next));
	ASSERT_TRUE(Access::RemovePiece(*Reach, {7, 300, 0}));
	EXPECT_TRUE(Access::PlacePiece(*Reach, Next));
	EXPECT_EQ(Access::BarrierPieces(*Reach).Num(), 512);
}

TEST_F(CanPlacePieceTest, TheDamFacesAreRefusedWhileTheDamStands)
{
	for (int32 I = 490; I <= 515; ++I)
	{
		// Raised along the whole stretch tried below, so that a crest of 790 is 90 cm above these
		// vertices and height plays no part in the refusals.
		SetGround(I, 255, 700.0);
	}
	const auto Accepted = [this](const FBarrierKey& Key) { return Access::CanPlacePiece(*Reach, GridCandidate(Key, 790.0)); };
	EXPECT_TRUE(Accepted({500, 255, 0})) << "no dam yet";

	// The gate component alone makes the dam count as standing; nothing is built here.
	Access::DemoGate(*Reach) = NewObject<UStaticMeshComponent>(Reach);
	const struct
	{
		FBarrierKey Key;
		bool bAccepted;
	} Cases[] = {
		{{496, 255, 0}, true},
		{{497, 255, 0}, false},
		{{502, 255, 0}, false},
		{{508, 255, 0}, false},
		{{509, 255, 0}, true},
		{{500, 255, 1}, true},
		{{500, 256, 0}, true},
		{{500, 254, 0}, true},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Accepted(Case.Key), Case.bAccepted) << Case.Key;
	}
	// A free piece with one dam face among its faces.
	FBarrierPiece Free = FreeCandidate(VertexAt(500, 255), VertexAt(501, 256), 790.0);
	ASSERT_EQ(Free.BlockedFaces.Num(), 2);
	EXPECT_FALSE(Access::CanPlacePiece(*Reach, Free));
}

TEST_F(CanPlacePieceTest, AStackNeedsAnUnloadedClosedFreeWallExactlyBelow)
{
	const FBarrierKey Lower = PlaceFree(VertexAt(100, 100), VertexAt(101, 100), 790.0);
	const FBarrierPiece Good = StackedCandidate(Lower);
	ASSERT_TRUE(Access::CanPlacePiece(*Reach, Good));

	// A stacked wall must match the one below in crest and ends to a tolerance between 0.005 and
	// 0.02 cm, and must block exactly the same faces.
	const FPlacementCase Cases[] = {
		{"crest 0.005 cm off", [](FBarrierPiece& P) { P.TopCm += 0.005; }, true},
		{"crest 0.02 cm off", [](FBarrierPiece& P) { P.TopCm += 0.02; }, false},
		{"end 0.005 cm off", [](FBarrierPiece& P) { P.EndB.Y += 0.005; }, true},
		{"end 0.02 cm off", [](FBarrierPiece& P) { P.EndA.X -= 0.02; }, false},
		{"other faces", [](FBarrierPiece& P) { P.BlockedFaces[0] = {100, 101, 0}; }, false},
		{"no faces", [](FBarrierPiece& P) { P.BlockedFaces.Reset(); }, false},
		{"an extra face", [](FBarrierPiece& P) { P.BlockedFaces.Add({101, 100, 1}); }, false},
		{"a sluice", [](FBarrierPiece& P) { P.bSluice = true; }, false},
		{"not free", [](FBarrierPiece& P) { P.bFree = false; }, false},
		{"nothing below", [](FBarrierPiece& P) { P.Below = {99, 0, 2}; }, false},
	};
	for (const FPlacementCase& Case : Cases)
	{
		FBarrierPiece Candidate = Good;
		Case.Change(Candidate);
		EXPECT_EQ(Access::CanPlacePiece(*Reach, Candidate), Case.bAccepted) << Case.Name;
	}

	ASSERT_TRUE(Access::PlacePiece(*Reach, Good));
	EXPECT_FALSE(Access::CanPlacePiece(*Reach, StackedCandidate(Lower))) << "the lower wall carries one already";
	// The limit is one wall directly on each wall, not two in a pile: the upper wall carries
	// nothing yet, so it can take a third.
	EXPECT_TRUE(Access::CanPlacePiece(*Reach, StackedCandidate(Good.Key))) << "a chain may grow";

	const FBarrierKey Sluice = PlaceFree(VertexAt(200, 100), VertexAt(201, 100), FlatCm() + 90.0, true);
	EXPECT_FALSE(Access::CanPlacePiece(*Reach, StackedCandidate(Sluice))) << "on a sluice";
}

TEST_F(CanPlacePieceTest, PiecesCannotTakeOrEraseTheBuiltDam)
{
	ASSERT_TRUE(Access::BuildDemoDam(*Reach));
	const FBarrierKey DamFace{500, 255, 0};
	EXPECT_FALSE(Access::PlacePiece(*Reach, GridCandidate(DamFace, FlatCm() + 90.0)));
	EXPECT_FALSE(Access::PlacePiece(*Reach, FreeCandidate(VertexAt(500.1, 255), VertexAt(501.1, 255), FlatCm() + 90.0)));
	EXPECT_TRUE(Access::BarrierPieces(*Reach).IsEmpty());
	// Read after both refusals, so a placement that wrote to the model before being refused would
	// show up here.
	ExpectModelFace(DamFace, 7.55, 7.55, 0.0);
	ExpectModelFace({502, 255, 0}, 7.55, -100.0, 0.0);
	EXPECT_TRUE(Access::PlacePiece(*Reach, GridCandidate({500, 256, 0}, FlatCm() + 90.0))) << "beside the dam";
}
