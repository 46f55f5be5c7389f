#include "Components/StaticMeshComponent.h"
#include "DemoDamGrid.h"
#include "FirstPlayerPawn.h"
#include "NativeRiverReach.h"

namespace
{
	/** E opens or closes the gate from this close, horizontally, cm. */
	constexpr double GateReachCm = 650.0;
}

void ANativeRiverReach::UseNearby()
{
	const APawn* Pawn = FirstPlayerPawn(GetWorld());
	if (!DemoGate || !Pawn)
	{
		return;
	}
	const FVector Gate = DemoGate->GetComponentLocation();
	const FVector Player = ActorRootLocation(Pawn);
	if (FMath::Square(Gate.X - Player.X) + FMath::Square(Gate.Y - Player.Y) < GateReachCm * GateReachCm)
	{
		SetDemoGateOpen(!bDemoGateOpen);
	}
}

void ANativeRiverReach::SetDemoGateOpen(bool bOpen)
{
	if (!DemoGate)
	{
		return;
	}
	bDemoGateOpen = bOpen;
	// Open, the whole face lies far below any bed, so the column passes water as if no dam stood there.
	WorldModel->SetFace(DemoGateColumn, DemoDamRow, DemoGateColumn, DemoDamRow - 1,
		FPatchFace{DemoDamCrestM, -100.0, bOpen ? 1.0 : 0.0});
	FVector Location = DemoGate->GetComponentLocation();
	Location.Z = bOpen ? GateClosedZ + GateLift : GateClosedZ;
	DemoGate->SetWorldLocation(Location);
}
