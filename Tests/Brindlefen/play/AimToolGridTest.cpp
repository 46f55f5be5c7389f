/*
 * Aims and clicks the tools where pieces lie on the grid's faces, each known by a column, a row
 * and a direction. The first piece placed leaves its crest behind, and the next face is judged
 * against that remembered crest. An aim that meets a piece is about that piece, to remove it or
 * work its gate, and does not go on to the ground beyond. The checks read the aim text, the
 * pieces, the water model and the height edits, since AimTool returns true for a refused click as
 * well.
 */
#include "AimToolTestFixture.h"
#include "GameFramework/Pawn.h"

namespace
{
	/** Pieces on the grid's faces: the build tools without "BasinFreeBuild". */
	class AimToolGridTest : public AimToolTest
	{
	protected:
		const TCHAR* Switches() const override { return TEXT("-BasinBuild"); }
	};

	/** A pawn whose root box blocks traces, as a careless pawn would. */
	class ABlockingTestPawn : public APawn
	{
		UCLASS_BODY(ABlockingTestPawn, APawn)

	public:
		ABlockingTestPawn()
		{
			UBoxComponent* Box = CreateDefaultSubobject<UBoxComponent>(TEXT("Body"));
			// These are half sizes, so the box is 80 cm along each side and encloses the eye it is
			// spawned at.
			Box->SetBoxExtent(FVector(40.0, 40.0, 40.0));
			Box->SetCollisionProfileName(TEXT("BlockAllDynamic"));
			RootComponent = Box;
		}
	};

	// Direction 0 runs along the row, here from vertex (300, 400) to (301, 400); direction 1 runs
	// along the column.
	const FBarrierKey RowFace{300, 400, 0};
}

TEST_F(AimToolGridTest, TheFirstGridPieceSetsTheCrestForTheNext)
{
	Select(EBuildTool::Wall);
	// Nearer the row line than a column line: the row face, crest 90 cm above the aim, in 5 cm.
	ASSERT_TRUE(TellAtGround(EAimMode::Aim, OnGround(300.5, 400.1)));
	EXPECT_EQ(AimText(), FString(TEXT("First piece sets height | yellow ends not joined")));
	EXPECT_FALSE(Access::CandidateTopCm(*Reach).IsSet()) << "only free build shows the crest";
	ASSERT_TRUE(TellAtGround(EAimMode::Click, OnGround(300.5, 400.1)));
	const FBarrierPiece* Wall = PieceAt(RowFace);
	ASSERT_NE(Wall, nullptr);
	EXPECT_EQ(Wall->TopCm, 790.0);
	EXPECT_FALSE(Wall->bFree);
	EXPECT_EQ(Access::FirstPieceTopCm(*Reach).GetValue(), 790.0);

	ASSERT_TRUE(TellAtGround(EAimMode::Aim, OnGround(302.9, 400.6)));
	EXPECT_EQ(AimText(), FString(TEXT("Same crest | yellow ends not joined | 1 resets height")));
	// Raised ground under the next face: the remembered crest now lies below it.
	Raise(303, 400, 300.0);
	// Both vertices of that face go up, to about 1000 cm, which leaves the crest of 790 some 210
	// cm under the ground.
	Raise(303, 401, 300.0);
	ASSERT_TRUE(TellAtGround(EAimMode::Click, OnGround(302.9, 400.6)));
	ASSERT_EQ(PieceAt({303, 400, 1}), nullptr) << "refused";
	EXPECT_EQ(AimText(), FString(TEXT("Same crest | yellow ends not joined | 1 resets height"))) << "a click shows nothing new";
	ASSERT_TRUE(TellAtGround(EAimMode::Aim, OnGround(302.9, 400.6)));
	EXPECT_EQ(AimText(), FString(TEXT("Face blocked or crest out of range. Press 1 to reset height.")));
}

TEST_F(AimToolGridTest, AtAPieceTheToolsNameWhatTheyCanDo)
{
	Select(EBuildTool::Wall);
	ASSERT_TRUE(TellAtGround(EAimMode::Click, OnGround(300.5, 400.1)));
	// 750 cm is between the ground at about 700 and the crest at 790.
	const FVector WallSide = At(300.5, 400.0, 750.0);
	ASSERT_TRUE(TellAtWall(EAimMode::Aim, WallSide));
	EXPECT_EQ(AimText(), FString(TEXT("Right click to remove")));
	// A click at a wall does nothing in grid build: there is no tracing on through it.
	ASSERT_TRUE(TellAtWall(EAimMode::Click, WallSide));
	EXPECT_EQ(Access::BarrierPieces(*Reach).Num(), 1);
	ASSERT_TRUE(TellAtWall(EAimMode::Use, WallSide));
	EXPECT_FALSE(PieceAt(RowFace)->bOpen) << "a wall has no gate";
	ASSERT_TRUE(TellAtWall(EAimMode::RightClick, WallSide));
	EXPECT_TRUE(Access::BarrierPieces(*Reach).IsEmpty());
	EXPECT_TRUE(Access::WorldModel(*Reach)->Faces.empty());
}

TEST_F(AimToolGridTest, EAtASluiceOpensAndClosesItsGateWhateverTheTool)
{
	Select(EBuildTool::Sluice);
	ASSERT_TRUE(TellAtGround(EAimMode::Click, OnGround(300.5, 400.1)));
	// The pointer goes into the map of pieces; it holds through the test because no piece is added
	// or removed after this.
	FBarrierPiece* Sluice = PieceAt(RowFace);
	ASSERT_NE(Sluice, nullptr);
	ASSERT_TRUE(Sluice->bSluice);
	ASSERT_TRUE(TellAtWall(EAimMode::Aim, At(300.5, 400.0, 750.0)));
	EXPECT_EQ(AimText(), FString(TEXT("E: open/close | right click: remove")));

	Select(EBuildTool::DigFill);
	EXPECT_FALSE(TellAtWall(EAimMode::Aim, At(300.5, 400.0, 750.0)));
	ASSERT_TRUE(TellAtWall(EAimMode::Use, At(300.5, 400.0, 750.0)));
	EXPECT_TRUE(Sluice->bOpen);
	// Row face 400 parts cell (300, 400) from cell (300, 399).
	EXPECT_FALSE(Access::IsFaceClosed(*Reach, 300, 400, 300, 399));
	// The open gate hangs between 802 and 872 cm.
	ASSERT_TRUE(TellAtWall(EAimMode::Use, At(300.5, 400.0, 830.0)));
	EXPECT_FALSE(Sluice->bOpen);
	EXPECT_TRUE(Access::IsFaceClosed(*Reach, 300, 400, 300, 399));
}

TEST_F(AimToolGridTest, TheTraceLooksPastThePlayersOwnPawn)
{
	const FVector Eye = OnGround(300.5, 400.1) + FVector(0.0, -300.0, 300.0);
	Player->Possess(World->SpawnActor<ABlockingTestPawn>(Eye, FRotator(0.0, 0.0, 0.0)));
	FHitResult Hit;
	// Without query parameters the trace ignores no actor, so it shows that the pawn really is in
	// the way.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Eye, OnGround(300.5, 400.1), ECC_Visibility));
	ASSERT_EQ(Hit.GetActor(), Player->GetPawn()) << "the pawn's box would block";
	Select(EBuildTool::Wall);
	ASSERT_TRUE(TellAtGround(EAimMode::Aim, OnGround(300.5, 400.1)));
	EXPECT_EQ(AimText(), FString(TEXT("First piece sets height | yellow ends not joined")));
}

TEST_F(AimToolGridTest, ASmoothClickGradesTheAimedGroundOnce)
{
	Select(EBuildTool::Smooth);
	Raise(300, 400, 10.0);
	ASSERT_TRUE(TellAtGround(EAimMode::Aim, OnGround(300.0, 400.0)));
	// The one edit is the bump itself.
	EXPECT_EQ(Access::HeightEdits(*Reach).Num(), 1) << "aiming changes nothing";
	ASSERT_TRUE(TellAtGround(EAimMode::Click, OnGround(300.0, 400.0)));
	EXPECT_NEAR(Access::HeightEdits(*Reach).FindRef(FIntPoint(300, 400)), 3.5, 1e-6);
	// The aimed vertex and four more now have edits.
	EXPECT_EQ(Access::HeightEdits(*Reach).Num(), 5);
}
