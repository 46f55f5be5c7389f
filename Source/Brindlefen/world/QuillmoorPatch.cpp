/*
 * Plays a small diggable basin: a water model of 15 x 9 cells in metres, shown by a ground and a
 * water mesh in an actor space of centimetres. BuildWorld sets the actor above the landscape
 * before play, and BeginPlay fills the model with its start beds and water. From then on Tick
 * advances the water in fixed steps and DigAt lowers beds; both change the model first and redraw
 * from it afterwards. Until the model exists, both leave without effect.
 */
#include "QuillmoorPatch.h"

#include "CollisionQueryParams.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "LandscapeProxy.h"
#include "ProceduralMeshComponent.h"
#include "VertexColorMaterial.h"

namespace
{
	constexpr int32 DemoWidth = 15;
	constexpr int32 DemoHeight = 9;
	constexpr int32 MiddleRow = 4;
	constexpr int32 OutletColumn = 14;

	constexpr double FeederLevel = 0.18;
	constexpr double FeederBed = -0.5;
	constexpr double OutletLevel = -0.8;
	constexpr double OutletBed = -0.85;

	constexpr double StepSeconds = 0.1;
	constexpr int32 StepsPerSlice = 8;
	constexpr double MaxBacklogSeconds = 0.5;

	// Metres, like the levels above. A basin bed of -0.65 takes two digs, to -0.9 and -1.15, and
	// then refuses more.
	constexpr double LowestBed = -1.15;
	constexpr double DigDepth = 0.25;

	// The probe grid lies on the cell corners, 1 m apart, from this corner.
	constexpr double BasinOriginX = 200.0;
	constexpr double BasinOriginY = -16400.0;
	constexpr double ProbeTopZ = 20000.0;
	constexpr double ProbeBottomZ = -20000.0;
	constexpr double BasinHeightAboveGround = 130.0;

	struct FDemoCellStart
	{
		double Bed = 0.0;
		double Volume = 0.0;
	};

	// The middle row runs feeder, feeder bank, basin, outlet bank, outlet; north of
	// the basin its columns rise as a beach toward row 8, where the player starts.
	FDemoCellStart DemoCellStart(int32 X, int32 Y)
	{
		const bool bBasinColumn = X >= 5 && X <= 9;
		if (Y == MiddleRow)
		{
			if (X <= 1)
			{
				// The volume in m3 equals the depth because a cell covers 1 m2: 0.18 - (-0.5) =
				// 0.68, which starts the cell at its boundary's level.
				return {FeederBed, FeederLevel - FeederBed};
			}
			if (X >= 13)
			{
				return {OutletBed, OutletLevel - OutletBed};
			}
			// The banks, columns 2 to 4 and 10 to 12, start 0.12 m above the feeder level.
			return {bBasinColumn ? -0.65 : 0.3, 0.0};
		}
		if (Y > MiddleRow && bBasinColumn)
		{
			constexpr double SlopeBeds[4] = {-0.4, -0.15, 0.1, 0.3};
			// Rows 5 to 8 map to entries 0 to 3, so the table needs one entry for each row north
			// of the middle.
			return {SlopeBeds[Y - MiddleRow - 1], 0.0};
		}
		return {0.55, 0.0};
	}
}

AQuillmoorPatch::AQuillmoorPatch()
{
	PrimaryActorTick.bCanEverTick = true;

	Ground = CreateDefaultSubobject<UProceduralMeshComponent>(TEXT("DiggableGround"));
	SetRootComponent(Ground);
	// Cooked at once, so a dug bed is solid as soon as the mesh is rebuilt.
	Ground->bUseAsyncCooking = false;
	Ground->bUseComplexAsSimpleCollision = true;
	Ground->SetCollisionProfileName(TEXT("BlockAll"), true);

	Water = CreateDefaultSubobject<UProceduralMeshComponent>(TEXT("WaterSurface"));
	Water->SetupAttachment(Ground);
	// The walker's view trace passes through the water to the bed.
	Water->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Water->SetCastShadow(false);
}

void AQuillmoorPatch::BeginPlay()
{
	AActor::BeginPlay();
	BuildDemoBasin();
}

void AQuillmoorPatch::BuildDemoBasin()
{
	DemoModel.Reset(new FPatchModel(DemoWidth, DemoHeight, 1.0, false));
	for (int32 Y = 0; Y < DemoHeight; ++Y)
	{
		for (int32 X = 0; X < DemoWidth; ++X)
		{
			const FDemoCellStart Start = DemoCellStart(X, Y);
			DemoModel->SetCell(X, Y, Start.Bed, Start.Volume);
		}
	}
	DemoModel->AddBoundary(0, MiddleRow, FeederLevel, FeederBed, 1.0);
	DemoModel->AddBoundary(OutletColumn, MiddleRow, OutletLevel, OutletBed, 1.0);
	TickBacklog = 0.0;
	DrainedVolume = 0.0;

	Plain = LoadVertexColorMaterial();
	Ground->SetMaterial(0, Plain);
	Water->SetMaterial(0, Plain);

	RebuildMeshes();
	RefreshWater();
}

void AQuillmoorPatch::Tick(float DeltaSeconds)
{
	AActor::Tick(DeltaSeconds);
	if (!DemoModel)
	{
		return;
	}
	// The cap drops time after a long frame, so one tick runs at most five slices. A frame of 0.25
	// s on an empty backlog runs two and keeps 0.05 s.
	TickBacklog = FMath::Min(TickBacklog + DeltaSeconds, MaxBacklogSeconds);
	if (TickBacklog < StepSeconds)
	{
		return;
	}
	const int32 Outlet = DemoModel->CellIndex(OutletColumn, MiddleRow);
	while (TickBacklog >= StepSeconds)
	{
		TickBacklog -= StepSeconds;
		for (int32 Step = 0; Step < StepsPerSlice; ++Step)
		{
			// Eight steps of 0.1 s for each 0.1 s of game time: the water runs eight times as fast
			// as the clock.
			DemoModel->Step(StepSeconds);
			// Only what leaves through the outlet counts; the feeder's inflow does not.
			for (const FPatchTransfer& Transfer : DemoModel->Transfers)
			{
				if (Transfer.From == Outlet && Transfer.To == -1)
				{
					DrainedVolume += Transfer.Volume;
				}
			}
		}
	}
	RefreshWater();
}

bool AQuillmoorPatch::BuildWorld()
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return false;
	}
	static const FName TraceTag(TEXT("QuillmoorNativeBed"));
	// This actor is ignored, so the probes cannot hit its own ground mesh.
	const FCollisionQueryParams Params(TraceTag, false, this);

	double MaxZ = -1e9;
	for (int32 Row = 0; Row <= DemoHeight; ++Row)
	{
		for (int32 Column = 0; Column <= DemoWidth; ++Column)
		{
			const double X = BasinOriginX + 100.0 * Column;
			const double Y = BasinOriginY + 100.0 * Row;
			FHitResult Hit;
			const bool bHit = World->LineTraceSingleByChannel(Hit, FVector(X, Y, ProbeTopZ), FVector(X, Y, ProbeBottomZ),
				ECC_Visibility, Params, FCollisionResponseParams::DefaultResponseParam);
			// One corner where the first hit is not landscape, be it a gap or a prop, refuses the
			// whole site.
			if (!bHit || !Hit.bBlockingHit || !Cast<ALandscapeProxy>(Hit.GetActor()))
			{
				return false;
			}
			MaxZ = FMath::Max(MaxZ, Hit.ImpactPoint.Z);
		}
	}
	// The origin is the outer corner of cell (0, 0). With the lowest bed at -115 cm, even the
	// deepest dig ends 15 cm above the highest probed ground.
	SetActorLocation(FVector(BasinOriginX, BasinOriginY, MaxZ + BasinHeightAboveGround), false, nullptr,
		ETeleportType::None);
	return true;
}

bool AQuillmoorPatch::DigAt(const FVector& Point)
{
	const FVector Local = GetActorTransform().InverseTransformPosition(Point);
	if (!DemoModel)
	{
		return false;
	}
	// Floored as doubles so that a point far outside never becomes an index.
	const double CellX = FMath::FloorToDouble(Local.X * 0.01);
	const double CellY = FMath::FloorToDouble(Local.Y * 0.01);
	// The outermost ring of cells cannot be dug, which keeps the beds of the two boundary cells as
	// set. Local X 1399 gives cell 13 and passes, 1400 gives 14 and fails. The negated tests also
	// refuse a value that is not a number.
	if (!(CellX >= 1.0 && CellX <= DemoWidth - 2) || !(CellY >= 1.0 && CellY <= DemoHeight - 2))
	{
		return false;
	}
	const int32 X = static_cast<int32>(CellX);
	const int32 Y = static_cast<int32>(CellY);
	const double Bed = DemoModel->CellRef(X, Y).Bed;
	// The margin of a millionth of a metre makes a bed at the lowest level count as reached
	// despite rounding.
	if (!(Bed > -1.149999))
	{
		return false;
	}
	DemoModel->LowerBed(X, Y, FMath::Max(Bed - DigDepth, LowestBed));
	RebuildMeshes();
	RefreshWater();
	return true;
}

bool AQuillmoorPatch::FillAt(const FVector& Point)
{
	(void)Point;
	return false;
}

bool AQuillmoorPatch::OwnsComponent(UPrimitiveComponent* Component)
{
	return Component == Ground;
}

FString AQuillmoorPatch::GetStatusText()
{
	// Cell (7, 4) is the middle of the basin's columns 5 to 9.
	const double BasinDepthCm = DemoModel ? DemoModel->Depth(7, MiddleRow) * 100.0 : 0.0;
	return FString::Printf(TEXT("Basin depth: %.0f cm    Outlet drained: %.2f m3"), BasinDepthCm, DrainedVolume);
}

FVector AQuillmoorPatch::GetViewStart()
{
	// Over column 7 of row 8, the top of the beach: its bed starts at 30 cm, so this point lies
	// 102 cm above it.
	return GetActorLocation() + FVector(750.0, 845.0, 132.0);
}

// The demo basin has no tools: the calls from here on change nothing, and those that return a
// value report the input as unused.
void AQuillmoorPatch::UseNearby()
{
}

void AQuillmoorPatch::SelectTool(EBuildTool Tool)
{
	(void)Tool;
}

void AQuillmoorPatch::ToggleHeightLock()
{
}

bool AQuillmoorPatch::AdjustTool(double WheelSteps, bool bFineSteps, double HeightDeltaCm)
{
	(void)WheelSteps;
	(void)bFineSteps;
	(void)HeightDeltaCm;
	return false;
}

bool AQuillmoorPatch::AimTool(EAimMode Mode, const FVector& Eye, const FVector& Direction)
{
	(void)Mode;
	(void)Eye;
	(void)Direction;
	return false;
}
