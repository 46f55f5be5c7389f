/*
 * Closes the corners where two free walls meet by replacing their square blocks with prisms cut to
 * a shared mitre. BuildPieceMesh goes through the walls touching a given piece, asks MitreAtJoint
 * for the corner at each end, and calls ShowWallMesh only for walls whose result changed. The mask
 * and offsets stored in each wall serve both as the record of what is shown and as the input to
 * the prism. Joints are looked up in BarrierPieces, so the registry must already reflect a
 * placement or removal when BuildPieceMesh runs.
 */
#include "Components/BoxComponent.h"
#include "Components/StaticMeshComponent.h"
#include "CubeBlock.h"
#include "MeshSectionBuffers.h"
#include "NativeRiverReach.h"
#include "PieceGeometry.h"
#include "ProceduralMeshComponent.h"

namespace
{
	constexpr double HalfThicknessCm = WallThicknessCm / 2.0;
	/** Ends this close in x and y meet, cm. */
	constexpr double JointToleranceCm = 0.08;
	/** Walls join only at the same crest, cm. */
	constexpr double CrestToleranceCm = 0.01;
	/** A mitre corner reaches at most this far along either wall; sharper joints stay square, cm. */
	constexpr double MitreReachCm = 26.0;
	/** Stored offsets this close to new ones count as unchanged, cm. */
	constexpr double OffsetToleranceCm = 0.01;

	bool SharesAnEnd(const FBarrierPiece& Wall, const FBarrierPiece& Piece)
	{
		for (const FVector2D& WallEnd : {Wall.EndA, Wall.EndB})
		{
			if (NearInXY(WallEnd, Piece.EndA, JointToleranceCm) || NearInXY(WallEnd, Piece.EndB, JointToleranceCm))
			{
				return true;
			}
		}
		return false;
	}

	void AddQuad(FMeshSectionBuffers& Buffers, const FVector (&Corners)[4], const FVector& Normal, const FVector2D (&UVs)[4])
	{
		const int32 Base = Buffers.Vertices.Num();
		for (int32 Index = 0; Index < 4; ++Index)
		{
			Buffers.Vertices.Add(Corners[Index]);
			Buffers.Normals.Add(Normal);
			Buffers.UV0.Add(UVs[Index]);
			Buffers.VertexColors.Add(FLinearColor::White);
		}
		// Two triangles share the diagonal from corner 0 to corner 2, so the corners must be given
		// in order around the quad; that order also decides which side faces out.
		Buffers.Triangles.Append({Base, Base + 1, Base + 2, Base, Base + 2, Base + 3});
	}

	/** The wall as a prism between its two long faces, which end at EndA -/+ OffA and EndB -/+ OffB. */
	void BuildPrism(FMeshSectionBuffers& Buffers, const FBarrierPiece& Wall, const FVector2D& OffA, const FVector2D& OffB)
	{
		const FVector2D Along = UnitBetween(Wall.EndA, Wall.EndB);
		// With offsets pointing left of the wall, the corners go round the outline: right at A,
		// right at B, left at B, left at A. The faces below depend on this order.
		const FVector2D Corners[4] = {Wall.EndA - OffA, Wall.EndB - OffB, Wall.EndB + OffB, Wall.EndA + OffA};
		const double Top = Wall.TopCm;
		const double Bottom = Wall.BlockCentreZ - Wall.BlockHeightCm / 2.0;
		const auto At = [&Corners](int32 Index, double Z) { return FVector(Corners[Index].X, Corners[Index].Y, Z); };
		const auto PlanUV = [](const FVector& P) { return FVector2D(P.X * 0.01, P.Y * 0.01); };

		// The top takes the corners in the reverse order of the bottom, so that the two faces
		// point in opposite directions.
		const FVector TopQuad[4] = {At(0, Top), At(3, Top), At(2, Top), At(1, Top)};
		const FVector BottomQuad[4] = {At(0, Bottom), At(1, Bottom), At(2, Bottom), At(3, Bottom)};
		for (const auto* Quad : {&TopQuad, &BottomQuad})
		{
			const FVector2D UVs[4] = {PlanUV((*Quad)[0]), PlanUV((*Quad)[1]), PlanUV((*Quad)[2]), PlanUV((*Quad)[3])};
			AddQuad(Buffers, *Quad, FVector(0.0, 0.0, Quad == &TopQuad ? 1.0 : -1.0), UVs);
		}
		// The sides' texture runs along the wall on all four, one unit per metre.
		const auto SideUV = [&Along](const FVector& P)
		{
			return FVector2D((Along.X * P.X + Along.Y * P.Y) * 0.01, P.Z * 0.01);
		};
		for (int32 Start = 0; Start < 4; ++Start)
		{
			const int32 End = (Start + 1) % 4;
			const FVector2D Edge = UnitBetween(Corners[Start], Corners[End]);
			const FVector Side[4] = {At(Start, Bottom), At(Start, Top), At(End, Top), At(End, Bottom)};
			const FVector2D UVs[4] = {SideUV(Side[0]), SideUV(Side[1]), SideUV(Side[2]), SideUV(Side[3])};
			// The edge turned a quarter points away from the wall: for a wall along +X the first
			// edge is (1, 0), its normal (0, -1), and the wall lies on the +Y side.
			AddQuad(Buffers, Side, FVector(Edge.Y, -Edge.X, 0.0), UVs);
		}
	}
}

void ANativeRiverReach::BuildPieceMesh(const FBarrierPiece& Piece)
{
	for (TPair<FBarrierKey, FBarrierPiece>& Entry : BarrierPieces)
	{
		FBarrierPiece& Wall = Entry.Value;
		// The piece itself is matched by key and its neighbours by position, so the neighbours are
		// found even if Piece is no longer registered.
		if (!Wall.bFree || Wall.bSluice || (!(Wall.Key == Piece.Key) && !SharesAnEnd(Wall, Piece)))
		{
			continue;
		}
		const FVector2D Along = UnitBetween(Wall.EndA, Wall.EndB);
		const FVector2D Left(-Along.Y, Along.X);
		uint8 Mask = 0;
		// A square end is the default: the corner sits half a thickness straight to the left of
		// the joint.
		FVector2D OffA = Left * HalfThicknessCm;
		FVector2D OffB = OffA;
		for (int32 EndIndex = 0; EndIndex < 2; ++EndIndex)
		{
			const FVector2D& Joint = EndIndex == 0 ? Wall.EndA : Wall.EndB;
			// MitreAtJoint answers with the corner to the left of Inward. At EndB Inward runs
			// against the wall, so that corner is on the wall's right and is negated to give OffB.
			const FVector2D Inward = EndIndex == 0 ? Along : -Along;
			FVector2D Mitre;
			if (MitreAtJoint(Wall, Joint, Inward, Mitre))
			{
				(EndIndex == 0 ? OffA : OffB) = EndIndex == 0 ? Mitre : -Mitre;
				Mask |= static_cast<uint8>(1 << EndIndex);
			}
		}
		// With no mitred end the plain block is shown and the offsets do not matter; otherwise a
		// moved corner at either end calls for a new prism.
		const bool bUnchanged = Mask == Wall.MitreMask
			&& (Mask == 0
				|| (NearInXY(OffA, Wall.MitreOffsetA, OffsetToleranceCm)
					&& NearInXY(OffB, Wall.MitreOffsetB, OffsetToleranceCm)));
		if (bUnchanged)
		{
			continue;
		}
		Wall.MitreMask = Mask;
		Wall.MitreOffsetA = OffA;
		Wall.MitreOffsetB = OffB;
		ShowWallMesh(Wall);
	}
}

bool ANativeRiverReach::MitreAtJoint(
	const FBarrierPiece& Wall, const FVector2D& Joint, const FVector2D& Inward, FVector2D& OutMitre) const
{
	// Exactly one other end at the joint, at the wall's crest; three or more walls meeting stay square.
	const FBarrierPiece* Neighbour = nullptr;
	FVector2D NeighbourFar;
	int32 Found = 0;
	for (const TPair<FBarrierKey, FBarrierPiece>& Entry : BarrierPieces)
	{
		const FBarrierPiece& Other = Entry.Value;
		if (Other.Key == Wall.Key || !Other.bFree || FMath::Abs(Other.TopCm - Wall.TopCm) > CrestToleranceCm)
		{
			continue;
		}
		// Counting stops at two, which is already enough to refuse the joint.
		for (int32 OtherEnd = 0; OtherEnd < 2 && Found < 2; ++OtherEnd)
		{
			if (NearInXY(OtherEnd == 0 ? Other.EndA : Other.EndB, Joint, JointToleranceCm))
			{
				++Found;
				Neighbour = &Other;
				NeighbourFar = OtherEnd == 0 ? Other.EndB : Other.EndA;
			}
		}
		if (Found >= 2)
		{
			return false;
		}
	}
	// A sluice counts as an end at the joint but is never mitred against, so the wall beside it
	// stays square there.
	if (Found != 1 || Neighbour->bSluice)
	{
		return false;
	}
	const FVector2D Outward = UnitBetween(Joint, NeighbourFar);
	// One minus the cosine of the angle between the walls: 2 for a straight run, 1 for a right
	// angle, near 0 when they fold back on each other. The test keeps the division below from
	// blowing up.
	const double S = 1.0 - (Inward | Outward);
	if (S < 0.001)
	{
		return false;
	}
	// Where the two walls' long faces on one side meet, measured from the joint.
	const FVector2D Mitre = FVector2D(Outward.Y - Inward.Y, Inward.X - Outward.X) * (HalfThicknessCm / S);
	// The reach along either wall is 0 for a straight run and half a thickness at a right angle,
	// and it grows quickly as the joint sharpens.
	if (FMath::Abs(Mitre | Inward) > MitreReachCm || FMath::Abs(Mitre | Outward) > MitreReachCm)
	{
		return false;
	}
	OutMitre = Mitre;
	return true;
}

void ANativeRiverReach::ShowWallMesh(FBarrierPiece& Wall)
{
	UStaticMeshComponent* Block = Wall.BlockMeshes.IsEmpty() ? nullptr : Wall.BlockMeshes[0].Get();
	UBoxComponent* Box = Wall.BlockBoxes.IsEmpty() ? nullptr : Wall.BlockBoxes[0].Get();
	// No mitre is left, so the prism goes and the square block takes over both the display and the
	// collision again.
	if (Wall.MitreMask == 0)
	{
		DestroyInstanceComponent(*this, Wall.MitredMesh.Get());
		Wall.MitredMesh = nullptr;
		if (Block)
		{
			Block->SetVisibility(true, true);
		}
		if (Box)
		{
			Box->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
		}
		return;
	}

	UProceduralMeshComponent* Mesh = Wall.MitredMesh.Get();
	if (!Mesh)
	{
		Mesh = NewObject<UProceduralMeshComponent>(this);
		AddInstanceComponent(Mesh);
		Mesh->SetupAttachment(GetRootComponent());
		Mesh->SetCollisionProfileName(TEXT("BlockAllDynamic"), true);
		// The prism's own triangles answer simple collision queries too, so hits follow the mitred
		// shape.
		Mesh->bUseComplexAsSimpleCollision = true;
		Mesh->RegisterComponent();
		if (BarrierStone)
		{
			Mesh->SetMaterial(0, BarrierStone);
		}
		// PieceUnderAim compares hits with this pointer, and later calls refill the same component
		// instead of making another.
		Wall.MitredMesh = Mesh;
	}
	// The reach stands at the origin unturned, so the prism is built in world space.
	FMeshSectionBuffers Buffers;
	BuildPrism(Buffers, Wall, Wall.MitreOffsetA, Wall.MitreOffsetB);
	UploadMeshSection(Buffers, Mesh, 0, true);
	if (Block)
	{
		Block->SetVisibility(false, true);
	}
	if (Box)
	{
		// The prism now carries the collision; a live box would still stick out at the square
		// ends.
		Box->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	}
}
