// The world actor and its interface; on its own, the demo basin.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "PatchModel.h"
#include "QuillmoorToolTypes.h"
#include "QuillmoorPatch.generated.h"

class UMaterialInterface;
class UPrimitiveComponent;
class UProceduralMeshComponent;
struct FDemoMeshBuffers;
struct FDemoWaterSample;

/**
 * The world in play. The game mode, the walker and the HUD reach it only through
 * the virtual world interface, so they never need to know which world it is.
 *
 * On its own it is the demo basin: 15 x 9 cells of 1 m set down on the level's
 * landscape, a feeder bank at the west end of the middle row, a basin and an
 * outlet bank at the east end, with a dense model stepped in 0.1 s steps.
 */
UCLASS()
class BRINDLEFEN_API AQuillmoorPatch : public AActor
{
	GENERATED_BODY()
	UCLASS_BODY(AQuillmoorPatch, AActor)

public:
	AQuillmoorPatch();

	virtual void Tick(float DeltaSeconds) override;

	// ---- The world interface ----

	/** Called once right after the spawn, before play; false: the game mode destroys the actor. */
	virtual bool BuildWorld();
	/** Point in world cm, just beyond the hit on owned ground; true when the ground changed. */
	virtual bool DigAt(const FVector& Point);
	virtual bool FillAt(const FVector& Point);
	/** Whether a component hit by the walker's view trace is ground that DigAt and FillAt act on. */
	virtual bool OwnsComponent(UPrimitiveComponent* Component);
	/** The HUD's status line, asked for every frame. */
	virtual FString GetStatusText();
	/** Where the game mode places the player, world cm; valid once BuildWorld succeeded. */
	virtual FVector GetViewStart();
	/** The E key when AimTool did not take it. */
	virtual void UseNearby();
	/** The tool keys 1 to 5. */
	virtual void SelectTool(EBuildTool Tool);
	/** The H key. */
	virtual void ToggleHeightLock();
	/** The mouse wheel, or Shift with W or S; true when the tool used the input. */
	virtual bool AdjustTool(double WheelSteps, bool bFineSteps, double HeightDeltaCm);
	/** Eye and unit Direction in world space; true when the tool took the event. */
	virtual bool AimTool(EAimMode Mode, const FVector& Eye, const FVector& Direction);

protected:
	virtual void BeginPlay() override;

	// ---- The demo basin ----

	void BuildDemoBasin();
	/** Rebuilds the ground mesh from the model's beds. */
	void RebuildMeshes();
	/** Rebuilds the water mesh from the model's volumes and last step. */
	void RefreshWater();

	/** Smoothed bed height, m, at a local point in m. */
	static double SampleDemoBed(double X, double Y, const FPatchModel& Model);
	/** The water surface at a local point in m; MovingCells holds a flag per cell. */
	static FDemoWaterSample SampleDemoWater(const FPatchModel& Model, const TArray<bool>& MovingCells, double X, double Y);
	/** Corners in the order bottom start, bottom end, top end, top start. */
	static void AddSkirtQuad(FDemoMeshBuffers& Buffers, const FVector& BottomStart, const FVector& BottomEnd,
		const FVector& TopEnd, const FVector& TopStart, const FVector& Normal, const FLinearColor& Color);
	/** Appends the part of the triangle where the water's clip depth is above 0. */
	static void AddDemoWaterTriangle(FDemoMeshBuffers& Buffers, const FDemoWaterSample& S0, const FDemoWaterSample& S1,
		const FDemoWaterSample& S2);
	/** Replaces section 0 of Mesh, or clears the mesh when the buffers hold no vertex. */
	static void UploadDemoSection(FDemoMeshBuffers& Buffers, UProceduralMeshComponent* Mesh, bool bCreateCollision);

	/** The diggable ground mesh; the root component. */
	UPROPERTY()
	TObjectPtr<UProceduralMeshComponent> Ground;

	/** The water mesh, attached to Ground. */
	UPROPERTY()
	TObjectPtr<UProceduralMeshComponent> Water;

	/** Material of both demo meshes. */
	UPROPERTY()
	TObjectPtr<UMaterialInterface> Plain;

	/** The demo basin's model; made when the basin begins play, never in a river reach. */
	TUniquePtr<FPatchModel, FPatchModelDeleter> DemoModel;

	/** Game time not yet simulated, seconds, at most 0.5. */
	double TickBacklog = 0.0;

	/** Cubic metres that have left through the outlet boundary. */
	double DrainedVolume = 0.0;

private:
	/** The ground grid's vertices, one per grid point, rows outer. */
	static void AddGroundGrid(FDemoMeshBuffers& Buffers, const FPatchModel& Model);
	/** The four vertical skirts down from the grid's borders. */
	static void AddGroundSkirts(FDemoMeshBuffers& Buffers);

	friend struct FPatchTestAccess;
};
