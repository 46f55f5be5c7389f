// A river reach over flat ground with the world water and the build tools on,
// a player controller, and helpers that aim the tools as the walker does.
#pragma once

#include "Components/BoxComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "GameFramework/PlayerController.h"
#include "InputCoreTypes.h"
#include "Misc/CommandLine.h"
#include "UObject/UObjectGlobals.h"
#include "WaterReachFixture.h"

class AimToolTest : public WaterReachTest
{
protected:
	static constexpr int32 FlatStored = 3328;

	/** The switches, set before anything of the tools looks them up. */
	virtual const TCHAR* Switches() const = 0;

	void SetUp() override
	{
		WaterReachTest::SetUp();
		FCommandLine::Set(Switches());
		BuildReach(Ground());
		Access::bToolsEnabled(*Reach) = true;
		Access::BarrierMesh(*Reach) = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
		Player = World->SpawnActor<APlayerController>();
		World->AddPlayerController(Player);
	}

	void TearDown() override
	{
		FCommandLine::Set(TEXT(""));
		WaterReachTest::TearDown();
	}

	virtual FStoredHeight Ground() const
	{
		return [](int32, int32) { return FlatStored; };
	}

	static double Flat() { return GridCm(FlatStored); }

	/** World point of vertex coordinates (U, V) at height Z. */
	static FVector At(double U, double V, double Z) { return FVector(U * 75.0 - 37800.0, V * 75.0 - 37800.0, Z); }
	static FVector OnGround(double U, double V) { return At(U, V, Flat()); }

	void Select(EBuildTool Tool) { Access::CurrentTool(*Reach) = Tool; }

	/** Tells the tools Mode from Eye toward Target. */
	bool Tell(EAimMode Mode, const FVector& Eye, const FVector& Target)
	{
		return Reach->AimTool(Mode, Eye, (Target - Eye).GetSafeNormal());
	}

	/** From 3 m south and 3 m above the target, as a standing player looks down at the ground. */
	bool TellAtGround(EAimMode Mode, const FVector& Target)
	{
		return Tell(Mode, Target + FVector(0.0, -300.0, 300.0), Target);
	}

	/** Horizontally from 3 m south of the target, as at a wall in front of the player. */
	bool TellAtWall(EAimMode Mode, const FVector& Target) { return Tell(Mode, Target - FVector(0.0, 300.0, 0.0), Target); }

	const FString& AimText() { return Access::AimText(*Reach); }

	void HoldAlt()
	{
		Player->InputKey(EKeys::LeftAlt, IE_Pressed);
		Player->TickPlayerInput(0.0f, false);
		ASSERT_TRUE(Player->IsInputKeyDown(EKeys::LeftAlt));
	}

	void Raise(int32 X, int32 Y, double Cm) { Access::HeightEdits(*Reach).Add(FIntPoint(X, Y), Cm); }

	FBarrierPiece* PieceAt(const FBarrierKey& Key) { return Access::BarrierPieces(*Reach).Find(Key); }

	APlayerController* Player = nullptr;
};

inline const TCHAR* const PreviewTail = TEXT("Wheel rotate, Ctrl 5 deg, Shift+W/S height, Alt free, H lock");
