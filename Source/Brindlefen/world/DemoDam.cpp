#include "CubeBlock.h"
#include "Components/StaticMeshComponent.h"
#include "DemoDamGrid.h"
#include "Engine/StaticMesh.h"
#include "Materials/MaterialInterface.h"
#include "NativeRiverReach.h"
#include "ReachGrid.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	/** Half the distance between the two posts' centres, cm. */
	constexpr double DemoPostOffsetCm = 44.5;
	/** The posts stand on the crest, 1 cm under it, and reach 14 cm above the open gate. */
	constexpr double DemoPostBaseCm = 754.0;
	constexpr double DemoPostOverGateCm = 14.0;
	/** The beam lies on the posts: its centre 761 cm above their tops' lift, cm. */
	constexpr double DemoBeamOverPostsCm = 761.0;
	/** No column block is shorter than 5 cm. */
	constexpr double DemoHighestBottomCm = 750.0;
	/** The blocks reach this far under the lower ground at their sides, cm. */
	constexpr double DemoFootingCm = 15.0;
	/** The open gate's bottom stands this far above the crest, cm. */
	constexpr double DemoGateClearanceCm = 10.0;
}

bool ANativeRiverReach::BuildDemoDam()
{
	UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, CubeMeshPath);
	// The dam writes its faces into the world water, so it needs that too.
	if (!Cube || !WorldModel)
	{
		return false;
	}
	UMaterialInterface* Stone = LoadObject<UMaterialInterface>(nullptr, BlockStonePath);
	const auto MakeBlockComponents = [this, Cube, Stone](const FVector& Centre, const FVector& Size)
	{
		return MakeCubeBlock(*this, Cube, Stone, FRotator::ZeroRotator, Size, Centre);
	};

	const FPatchFace Closed{DemoDamCrestM, DemoDamCrestM, 0.0};
	for (int32 Column = DemoDamFirstColumn; Column <= DemoDamLastColumn; ++Column)
	{
		const double Lower = FMath::Min(VertexHeight(Column, DemoDamRow), VertexHeight(Column + 1, DemoDamRow));
		const double Bottom = FMath::Min(Lower - DemoFootingCm, DemoHighestBottomCm);
		const double H = DemoDamCrestCm - Bottom;
		const bool bGate = Column == DemoGateColumn;
		const FVector Centre(Column * ReachCellCm + ReachGridOriginCm + 0.5 * ReachCellCm, DemoDamLineY, H * 0.5 + Bottom);
		const double Thickness = bGate ? GateThicknessCm : WallThicknessCm;
		const FCubeBlock Block = MakeBlockComponents(Centre, FVector(ReachCellCm, Thickness, H));
		if (bGate)
		{
			DemoGate = Block.Mesh;
			DemoGateCollision = Block.Box;
			GateClosedZ = Block.Mesh->GetComponentLocation().Z;
			GateLift = H + DemoGateClearanceCm;
		}
		else
		{
			WorldModel->SetFace(Column, DemoDamRow, Column, DemoDamRow - 1, Closed);
		}
	}

	const double GateX = DemoGate->GetComponentLocation().X;
	const double PostHeight = GateLift + DemoPostOverGateCm;
	for (const double Side : {-1.0, 1.0})
	{
		MakeBlockComponents(FVector(GateX + DemoPostOffsetCm * Side, DemoDamLineY, PostHeight * 0.5 + DemoPostBaseCm),
			FVector(14.0, 35.0, PostHeight));
	}
	MakeBlockComponents(
		FVector(GateX, DemoDamLineY, PostHeight + DemoBeamOverPostsCm), FVector(103.0, 35.0, 14.0));

	SetDemoGateOpen(false);
	RebuildWaterSurface();
	return true;
}
