#pragma once

#include "BarrierKey.h"
#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UBoxComponent;
class UProceduralMeshComponent;
class UStaticMeshComponent;

/**
 * A wall or sluice piece. The fields up to bStacked describe a candidate and are
 * copied unchanged into the registry when the piece is placed; the rest exist
 * only in the registry and are filled while the piece is placed and shown.
 */
struct FBarrierPiece
{
	FBarrierKey Key;
	/** Crest height, world z, cm. */
	double TopCm = 0.0;
	/** A sluice, whose gate opens, rather than a wall. */
	bool bSluice = false;
	/** Placed along any heading, blocking BlockedFaces between EndA and EndB, rather than on one grid face. */
	bool bFree = false;
	/** Chosen and previewed as snapped to another piece's end. */
	bool bEndSnapped = false;
	/** Chosen and previewed at a right angle to another piece. */
	bool bRightAngleLocked = false;
	/** World x and y, cm, of a free piece's ends; zero in a grid piece. */
	FVector2D EndA = FVector2D::ZeroVector;
	FVector2D EndB = FVector2D::ZeroVector;
	/** The faces a free piece blocks, in the order they were found; empty in a grid piece. */
	TArray<FBarrierKey, TInlineAllocator<4>> BlockedFaces;
	/** The piece this one stands on; meaningful only with bStacked. */
	FBarrierKey Below;
	bool bStacked = false;

	/** The cube blocks in creation order: the main block (a sluice's gate) first, then a sluice's posts and beam. */
	TArray<TWeakObjectPtr<UStaticMeshComponent>> BlockMeshes;
	/** The collision box of each block, in the same order. */
	TArray<TWeakObjectPtr<UBoxComponent>> BlockBoxes;
	/** A free wall's mitred mesh; null while the plain block shows. */
	TWeakObjectPtr<UProceduralMeshComponent> MitredMesh;
	/** Bit 0: end A is mitred; bit 1: end B is mitred. */
	uint8 MitreMask = 0;
	/** Corner offsets, cm: the long faces end at EndA -/+ MitreOffsetA and EndB -/+ MitreOffsetB. */
	FVector2D MitreOffsetA = FVector2D::ZeroVector;
	FVector2D MitreOffsetB = FVector2D::ZeroVector;
	/** World z of the closed main block's centre, cm. */
	double BlockCentreZ = 0.0;
	/** Height of the closed main block: TopCm minus the piece's bottom, cm. */
	double BlockHeightCm = 0.0;
	/** The sluice gate is open. */
	bool bOpen = false;
};

/** A wall's thickness and a sluice gate's, cm. */
inline constexpr double WallThicknessCm = 36.0;
inline constexpr double GateThicknessCm = 19.0;

/** The thickness of a piece's main block, cm. */
inline double PieceThicknessCm(const FBarrierPiece& Piece)
{
	return Piece.bSluice ? GateThicknessCm : WallThicknessCm;
}
