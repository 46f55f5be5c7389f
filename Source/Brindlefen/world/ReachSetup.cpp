// Setting the river reach up from the level, the grid files and the switches.
#include "CollisionQueryParams.h"
#include "CommandLineSwitch.h"
#include "CubeBlock.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/HitResult.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "EngineUtils.h"
#include "LandscapeComponent.h"
#include "LandscapeHeightfieldCollisionComponent.h"
#include "LandscapeProxy.h"
#include "Materials/MaterialInterface.h"
#include "MeshSectionBuffers.h"
#include "NativeBedGrid.h"
#include "NativeRiverReach.h"
#include "ProceduralMeshComponent.h"
#include "ReachGrid.h"
#include "ReachGridFiles.h"
#include "VertexColorMaterial.h"

namespace
{
	/** The anchor: a point in the river whose landscape component must be tile (3, 2). */
	constexpr double AnchorX = -800.0;
	constexpr double AnchorY = -16000.0;
	constexpr double AnchorComponentX = -9450.0;
	constexpr double AnchorComponentY = -18900.0;
	constexpr double AnchorToleranceCm = 1.0;
	constexpr double AnchorScaleTolerance = 0.01;
	constexpr int32 ExpectedLandscapeTiles = ReachTilesPerSide * ReachTilesPerSide;
	constexpr double TileSizeCm = ReachTileCells * ReachCellCm;

	/** The player starts this far above the ground, cm. */
	constexpr double EyeAboveGroundCm = 105.0;
	/** The start on the native-bed window: its vertex (123, 40). */
	constexpr int32 NativeStartColumn = 123;
	constexpr int32 NativeStartRow = 40;
	constexpr double NativeStartX = NativeWindowOriginX + NativeStartColumn * ReachCellCm;
	constexpr double NativeStartY = NativeWindowOriginY + NativeStartRow * ReachCellCm;
	constexpr int32 NativeStartVertex = NativeWindowIndex(NativeStartColumn, NativeStartRow);
	/** The start at the dam site, beside grid vertex (495, 253). */
	constexpr double DamSiteStartX = -637.5;
	constexpr double DamSiteStartY = -18825.0;

	const TCHAR* const StreamMeshName = TEXT("SM_FocalStream");
	const TCHAR* const EditTileMaterialPath = TEXT("/Game/Terrain/Materials/M_TerrainBasinEdited.M_TerrainBasinEdited");
	const TCHAR* const WaterMaterialPath = TEXT("/Game/Terrain/StreamR2/M_NativeReachWater.M_NativeReachWater");
	const TCHAR* const DepthLookMaterialPath = TEXT("/Game/Terrain/StreamR2/M_BasinWaterDepth.M_BasinWaterDepth");
	const TCHAR* const FlowLookMaterialPath = TEXT("/Game/Terrain/StreamR2/M_BasinFlowLook.M_BasinFlowLook");
	const TCHAR* const SpillLookMaterialPath = TEXT("/Game/Terrain/StreamR2/M_BasinSpillLook.M_BasinSpillLook");

	UMaterialInterface* LoadMaterial(const TCHAR* Path)
	{
		return LoadObject<UMaterialInterface>(nullptr, Path);
	}

	/** With the switch, the look's material replaces Material when it loads. */
	void TakeLook(UMaterialInterface*& Material, const TCHAR* Switch, const TCHAR* Path)
	{
		UMaterialInterface* Look = HasCommandLineSwitch(Switch) ? LoadMaterial(Path) : nullptr;
		if (Look)
		{
			Material = Look;
		}
	}

	/** The landscape component whose collision the hit is, or null. */
	ULandscapeComponent* LandscapeComponentOfHit(const FHitResult& Hit)
	{
		const ULandscapeHeightfieldCollisionComponent* Collision =
			Cast<ULandscapeHeightfieldCollisionComponent>(Hit.GetComponent());
		const ALandscapeProxy* Proxy = Collision ? Cast<ALandscapeProxy>(Collision->GetOwner()) : nullptr;
		if (!Proxy)
		{
			return nullptr;
		}
		for (ULandscapeComponent* Component : Proxy->LandscapeComponents)
		{
			if (Component && Component->GetCollisionComponent() == Collision)
			{
				return Component;
			}
		}
		return nullptr;
	}

	/** Whether the anchor's component lies where tile (3, 2) of the grid must. */
	bool IsAnchorTile(const ULandscapeComponent& Component)
	{
		const FVector Location = Component.GetComponentLocation();
		return FMath::Abs(Location.X - AnchorComponentX) <= AnchorToleranceCm
			&& FMath::Abs(Location.Y - AnchorComponentY) <= AnchorToleranceCm && Component.ComponentSizeQuads == ReachTileCells
			&& FMath::Abs(Component.GetComponentScale().X - ReachCellCm) <= AnchorScaleTolerance;
	}

	bool ShowsStreamMesh(const AStaticMeshActor& Actor)
	{
		const UStaticMeshComponent* Component = Actor.GetStaticMeshComponent();
		const UStaticMesh* Mesh = Component ? Component->GetStaticMesh() : nullptr;
		return Mesh && Mesh->GetName().Equals(StreamMeshName, ESearchCase::IgnoreCase);
	}

	int32 LandscapeTileIndex(double WorldCm)
	{
		return FMath::RoundToInt32((WorldCm - ReachGridOriginCm) / TileSizeCm);
	}
}

bool ANativeRiverReach::BuildWorld()
{
	if (SetUpReach())
	{
		return true;
	}
	// A reach that fails here is destroyed before it begins play, so its EndPlay
	// never runs: the level must not keep what the set-up hid or switched off.
	RestoreLevelComponents();
	return false;
}

bool ANativeRiverReach::SetUpReach()
{
	static const FName SampleTag(TEXT("ReachSample"));
	const FCollisionQueryParams Params(SampleTag, false, this);

	// The level: the landscape under the anchor, the one stream, all 64 tiles.
	ULandscapeHeightfieldCollisionComponent* AnchorCollision = FindLandscapeAnchor(Params);
	if (!AnchorCollision || !FindNativeStream() || !IndexLandscapeTiles())
	{
		return false;
	}

	// Asked once; the answer decides the ribbon, the looks and the world water.
	const bool bWorldWater = HasCommandLineSwitch(TEXT("WorldWater"));
	if (bWorldWater && !HasCommandLineSwitch(TEXT("WorldWaterDebugGround")))
	{
		LoadWeightGrid();
	}

	// The river measured on the landscape, and the native bed on its ramp.
	TArray<double> Profile;
	FMeshSectionBuffers Ribbon;
	if (!TraceRiverProfile(Params, Profile) || (!bWorldWater && !TraceProfileRibbon(Params, Profile, Ribbon))
		|| !TraceNativeWindow(Params) || !BuildNativeModel())
	{
		return false;
	}

	UMaterialInterface* const WaterMaterial = SetUpMaterials(bWorldWater);

	// The world water model from the profile; its failure fails the set-up:
	// there is no falling back to the native bed.
	if (bWorldWater && !BuildWorldWater(Profile))
	{
		return false;
	}
	if (!WorldModel)
	{
		UploadMeshSection(Ribbon, Water, 1, false);
	}
	Water->SetMaterial(1, WaterMaterial);

	if (WorldModel)
	{
		UMaterialInterface* SheetMaterial = WaterMaterial;
		TakeLook(SheetMaterial, TEXT("BasinSpillSheets"), SpillLookMaterialPath);
		Water->SetMaterial(1, SheetMaterial);
		// The native bed gets no meshes and the level's landscape stays visible and solid.
		RebuildWaterSurface();
	}
	else
	{
		ShowNativeBed(AnchorCollision);
	}

	NativeStream->SetVisibility(false, false);
	bWorldBuilt = true;
	ViewStart = FVector(
		NativeStartX, NativeStartY, NativeHeights[NativeStartVertex] + NativeEdits[NativeStartVertex] + EyeAboveGroundCm);

	if (!EnableBuildTools())
	{
		return false;
	}
	// The player starts at the dam site, also without the build tools.
	if (WorldModel && HasCommandLineSwitch(TEXT("BasinDam")))
	{
		if (!BuildDemoDam())
		{
			return false;
		}
		StartAtDamSite();
	}
	return true;
}

ULandscapeHeightfieldCollisionComponent* ANativeRiverReach::FindLandscapeAnchor(const FCollisionQueryParams& Params)
{
	FHitResult Hit;
	if (!TraceGroundAt(AnchorX, AnchorY, Hit, Params))
	{
		return nullptr;
	}
	ULandscapeComponent* Component = LandscapeComponentOfHit(Hit);
	if (!Component)
	{
		return nullptr;
	}
	NativeSurface = Component;
	return IsAnchorTile(*Component) ? Component->GetCollisionComponent() : nullptr;
}

bool ANativeRiverReach::FindNativeStream()
{
	for (TActorIterator<AStaticMeshActor> It(GetWorld()); It; ++It)
	{
		if (!ShowsStreamMesh(**It))
		{
			continue;
		}
		if (NativeStream)
		{
			return false;
		}
		NativeStream = It->GetStaticMeshComponent();
	}
	return NativeStream != nullptr;
}

bool ANativeRiverReach::IndexLandscapeTiles()
{
	for (TActorIterator<ALandscapeProxy> It(GetWorld()); It; ++It)
	{
		for (ULandscapeComponent* Component : It->LandscapeComponents)
		{
			if (Component)
			{
				const FVector Location = Component->GetComponentLocation();
				LandscapeTiles.Add(FIntPoint(LandscapeTileIndex(Location.X), LandscapeTileIndex(Location.Y)), Component);
			}
		}
	}
	return LandscapeTiles.Num() == ExpectedLandscapeTiles;
}

void ANativeRiverReach::LoadWeightGrid()
{
	// The edited tiles colour their ground from the weights only with both the
	// whole grid and its material; either alone is of no use.
	if (LoadWeightGridFile(WeightGrid))
	{
		EditTileMaterial = LoadMaterial(EditTileMaterialPath);
	}
	if (!EditTileMaterial)
	{
		WeightGrid.Empty();
	}
}

UMaterialInterface* ANativeRiverReach::SetUpMaterials(bool bWorldWater)
{
	UMaterialInterface* BaseMaterial = LoadVertexColorMaterial();
	Ground->SetMaterial(0, BaseMaterial);

	UMaterialInterface* WaterMaterial = LoadMaterial(WaterMaterialPath);
	if (!WaterMaterial)
	{
		WaterMaterial = BaseMaterial;
	}
	if (bWorldWater)
	{
		// Both looks asked for: the flow look, taken second, wins.
		TakeLook(WaterMaterial, TEXT("WorldWaterDepthLook"), DepthLookMaterialPath);
		TakeLook(WaterMaterial, TEXT("BasinFlowLook"), FlowLookMaterialPath);
	}
	if (HasCommandLineSwitch(TEXT("RiverOpaqueDebug")))
	{
		WaterMaterial = BaseMaterial;
	}
	Water->SetMaterial(0, WaterMaterial);
	return WaterMaterial;
}

void ANativeRiverReach::ShowNativeBed(ULandscapeHeightfieldCollisionComponent* AnchorCollision)
{
	BuildNativeBed();
	RefreshNativeWater();
	// The window's ground is now Ground alone; EndPlay gives the level its own back.
	NativeCollision = AnchorCollision;
	SavedNativeCollision = NativeCollision->GetCollisionEnabled();
	NativeCollision->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	NativeSurface->SetVisibility(false, false);
}

bool ANativeRiverReach::EnableBuildTools()
{
	bToolsEnabled = WorldModel && HasCommandLineSwitch(TEXT("BasinBuild"));
	if (!bToolsEnabled)
	{
		return true;
	}
	BarrierMesh = LoadObject<UStaticMesh>(nullptr, CubeMeshPath);
	BarrierStone = LoadMaterial(BlockStonePath);
	if (!BarrierMesh)
	{
		return false;
	}
	// The climate exists only with the world model and the build tools.
	if (HasCommandLineSwitch(TEXT("BasinClimate")))
	{
		SetUpClimate();
	}
	StartAtDamSite();
	return true;
}

void ANativeRiverReach::StartAtDamSite()
{
	ViewStart = FVector(DamSiteStartX, DamSiteStartY, VertexHeight(495, 253) + EyeAboveGroundCm);
}
