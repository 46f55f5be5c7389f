// The cause the program names when the game's world could not be set up, for
// the broken valleys the generator cannot make: a landscape of other
// components, scale or layout, and a level without its stream.
#include "ValleySetUpCheck.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "FrameDriver.h"
#include "LandscapeGridBuilder.h"
#include "LaunchTestFiles.h"
#include "UObject/Package.h"

#include <functional>

TEST(ValleySetUpCheckTest, NamesTheFirstNeedOfTheValleyThatTheProjectMisses)
{
	const std::filesystem::path Project = LaunchTest::FreshDirectory();
	// The closing slash is part of the value, and the last expectation quotes it back unchanged.
	const FString ProjectDir((Project.string() + "/").c_str());
	const std::filesystem::path Grid = Project / "SourceArt/Transfer/HeightR2/Extracted/exports/Height_SouthFirst.r16";
	// Just a name to be quoted in the message; the test writes no such file.
	const FString Level(TEXT("/levels/Valley.json"));
	// Zeros are enough, as these cases turn on the file's presence and size: 8 * 126 + 1 = 1009
	// samples a side, two bytes each.
	const auto WriteGrid = [&Grid] {
		std::filesystem::create_directories(Grid.parent_path());
		LaunchTest::WriteBytes(Grid, std::vector<uint8_t>(1009 * 1009 * 2, 0));
	};
	struct FCase
	{
		const char* Name;
		// Alters the default grid description before it is spawned; null leaves it as it is.
		std::function<void(FLandscapeGridDesc&)> Change;
		int32 Streams;
		bool bGrid;
		std::string Cause;
	};
	// Each case spoils one thing. Moving the grid east by 126 * 75 = 9450 cm, the width of one
	// component, keeps the count at 64 yet breaks the layout, so the message says "not 8 x 8"
	// beside "64 found".
	const FCase Cases[] = {
		{"63 components", [](FLandscapeGridDesc& Desc) { Desc.ComponentsX = 7; Desc.ComponentsY = 9; }, 1, true,
			"the landscape of the level '/levels/Valley.json' is not 8 x 8 components (63 found)"},
		{"one tile east", [](FLandscapeGridDesc& Desc) { Desc.Location.X += 126 * 75.0; }, 1, true,
			"the landscape of the level '/levels/Valley.json' is not 8 x 8 components (64 found)"},
		{"scale 74", [](FLandscapeGridDesc& Desc) { Desc.Scale = FVector(74.0, 74.0, 100.0); }, 1, true,
			"the level '/levels/Valley.json' has a landscape component at scale 74, not 75"},
		{"125 quads", [](FLandscapeGridDesc& Desc) { Desc.ComponentSizeQuads = 125; }, 1, true,
			"the level '/levels/Valley.json' has a landscape component of 125 quads, not 126"},
		{"no stream", nullptr, 0, true,
			"the level '/levels/Valley.json' shows the stream mesh SM_FocalStream on 0 actors, not on one"},
		{"no height grid", nullptr, 1, false, "the height grid '" + Grid.string() + "' is missing"},
	};
	for (const FCase& Case : Cases)
	{
		// Takes away the grid of the case before, so that a case with bGrid false really has none.
		std::filesystem::remove_all(Project / "SourceArt");
		if (Case.bGrid)
		{
			WriteGrid();
		}
		// A new driver for each case, so landscapes and streams of earlier cases do not add to the
		// counts.
		FFrameDriver Driver;
		FLandscapeGridDesc Desc;
		// A std::function made from nullptr tests as false, and calling it would throw.
		if (Case.Change)
		{
			Case.Change(Desc);
		}
		ASSERT_NE(SpawnLandscapeGrid(Driver.GetWorld(), Desc), nullptr) << Case.Name;
		for (int32 Stream = 0; Stream < Case.Streams; ++Stream)
		{
			// FName compares without regard to case, so this lower-case name has to count as
			// SM_FocalStream.
			Driver.GetWorld()->SpawnActor<AStaticMeshActor>()->GetStaticMeshComponent()->SetStaticMesh(
				NewObject<UStaticMesh>(GetTransientPackage(), FName(TEXT("sm_focalstream"))));
		}
		EXPECT_EQ(DescribeValleySetUpFailure(*Driver.GetWorld(), ProjectDir, Level),
			FString(("the world could not be set up: " + Case.Cause).c_str()))
			<< Case.Name;
	}

	// All there: the cause lies deeper, in the project directory.
	WriteGrid();
	// A world of its own again, with the default grid and one stream; the height grid was just
	// written anew because the last case had removed it.
	FFrameDriver Driver;
	ASSERT_NE(SpawnLandscapeGrid(Driver.GetWorld(), FLandscapeGridDesc()), nullptr);
	Driver.GetWorld()->SpawnActor<AStaticMeshActor>()->GetStaticMeshComponent()->SetStaticMesh(
		NewObject<UStaticMesh>(GetTransientPackage(), FName(TEXT("SM_FocalStream"))));
	EXPECT_EQ(DescribeValleySetUpFailure(*Driver.GetWorld(), ProjectDir, Level),
		TEXT("the world could not be set up from the project directory '") + ProjectDir + TEXT("'"));
}
