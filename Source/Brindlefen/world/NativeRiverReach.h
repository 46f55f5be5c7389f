#pragma once

#include "BarrierKey.h"
#include "BarrierPiece.h"
#include "CoreMinimal.h"
#include "EditTile.h"
#include "Engine/EngineTypes.h"
#include "GlintCache.h"
#include "HeightEdit.h"
#include "Misc/Optional.h"
#include "PatchModel.h"
#include "PlacedProp.h"
#include "QuillmoorPatch.h"
#include "SpillSheetState.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "WaterEmitContext.h"
#include "WaterSurfaceTables.h"
#include "WaterVertexContext.h"

#include "NativeRiverReach.generated.h"

class ADirectionalLight;
class APointLight;
class APostProcessVolume;
class ASkyLight;
class UBoxComponent;
class ULandscapeComponent;
class ULandscapeHeightfieldCollisionComponent;
class UMaterialInterface;
class UPrimitiveComponent;
class UProceduralMeshComponent;
class UStaticMesh;
class UStaticMeshComponent;
struct FCollisionQueryParams;
struct FAimCandidates;
struct FFreeSnapSearch;
struct FSnapFrame;
struct FHitResult;
struct FNativeWaterPoint;
struct FRandomStream;
struct FRicePaddy;
struct FShoreFringeCell;
struct FSpillSheetShape;
struct FWetCellBatch;
struct FSoilWeights;

/**
 * The river reach: a valley of 1008 x 1008 cells of 75 cm laid over the level's
 * landscape. It owns the world water model and the native-bed model and steps
 * them in fixed 0.1 s steps, draws its own terrain where the ground is edited,
 * the water surface and the climate, and keeps the build tools' state and the
 * wall and sluice pieces. What it hides or switches off in the level it shows
 * and restores when its play ends.
 */
UCLASS()
class BRINDLEFEN_API ANativeRiverReach : public AQuillmoorPatch
{
	GENERATED_BODY()
	UCLASS_BODY(ANativeRiverReach, AQuillmoorPatch)

public:
	ANativeRiverReach();
	~ANativeRiverReach() override;

	// Engine

	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void Tick(float DeltaSeconds) override;

	// The world interface

	/** Sets the reach up from the level, the grid files and the switches; false leaves the level as it was. */
	bool BuildWorld() override;
	/** Digs 25 cm around a world point on the ground; true when the ground changed. */
	bool DigAt(const FVector& Point) override;
	/** Fills 25 cm around a world point on the ground; true when the ground changed. */
	bool FillAt(const FVector& Point) override;
	/** The status line: the gauge or the demo dam with the tools off, else the tool's line. */
	FString GetStatusText() override;
	void SelectTool(EBuildTool Tool) override;
	void ToggleHeightLock() override;
	bool AdjustTool(double WheelSteps, bool bFineSteps, double HeightDeltaCm) override;
	/** E near the demo dam's gate opens or closes it. */
	void UseNearby() override;
	/** Previews, places and removes pieces, opens gates, levels and smooths; false leaves the event to the walker. */
	bool AimTool(EAimMode Mode, const FVector& Eye, const FVector& Direction) override;
	/** The reach's diggable ground: Ground, any landscape collision and the edit-tile meshes. */
	bool OwnsComponent(UPrimitiveComponent* Component) override;
	FVector GetViewStart() override;

	/** The HUD's climate line; empty without the climate. */
	FString BuildClimateLine() const;

	/** Puts the buffers into one section of a mesh; no triangles clear it. */
	static void UploadMeshSection(
		const FMeshSectionBuffers& Buffers, UProceduralMeshComponent* Mesh, int32 SectionIndex, bool bCreateCollision);

protected:
	void BeginPlay() override;

private:
	friend struct FReachTestAccess;

	// Set-up

	/** BuildWorld's steps in order; false at the first that fails. */
	bool SetUpReach();
	/** Shows and switches on again whatever of the level the reach hid or switched off. */
	void RestoreLevelComponents();
	/** The anchor's landscape collision, NativeSurface set; null when the landscape is not as the grid needs. */
	ULandscapeHeightfieldCollisionComponent* FindLandscapeAnchor(const FCollisionQueryParams& Params);
	/** NativeStream; false unless exactly one actor shows the stream mesh. */
	bool FindNativeStream();
	/** LandscapeTiles; false unless they are exactly 64. */
	bool IndexLandscapeTiles();
	/** WeightGrid and EditTileMaterial, both or neither. */
	void LoadWeightGrid();
	/** The materials of Ground and of Water's section 0; returns the water material. */
	UMaterialInterface* SetUpMaterials(bool bWorldWater);
	/** Without world water: the native bed's meshes stand in for the anchor's landscape component. */
	void ShowNativeBed(ULandscapeHeightfieldCollisionComponent* AnchorCollision);
	/** bToolsEnabled and the tools' assets; false when the tools are on and the cube is missing. */
	bool EnableBuildTools();
	/** The player's start beside the demo dam. */
	void StartAtDamSite();
	bool TraceRiverProfile(const FCollisionQueryParams& Params, TArray<double>& OutProfile) const;
	bool TraceProfileRibbon(const FCollisionQueryParams& Params, const TArray<double>& Profile,
		FMeshSectionBuffers& OutRibbon) const;
	bool TraceNativeWindow(const FCollisionQueryParams& Params);
	bool BuildNativeModel();
	void BuildNativeBed();
	void RefreshNativeWater();
	/** The native bed's water at model point (G, B), in cells; the end rows take the ramp's level. */
	FNativeWaterPoint SampleNativeWater(double G, double B, bool bEndRow) const;
	bool BuildWorldWater(const TArray<double>& Profile);
	/** Every probe of the height grid hits ground within 4 cm of the grid's height. */
	bool HeightGridMatchesLandscape() const;
	/** The world model's cells and end boundaries; false when an end row has none. */
	bool FillWorldCells(const TArray<double>& Profile, bool bPaddies);
	void CollectPlacedProps();
	bool BuildDemoDam();

	// The grid

	/** Height of vertex (I, J), edit offset included, cm. */
	double VertexHeight(int32 I, int32 J) const;
	/** Height of vertex (I, J) with the given edit offset, cm. */
	double GridVertexHeight(int32 I, int32 J, double EditCm) const;
	/** Ground height under a world point, clamped into the grid, cm. */
	double TerrainHeightAt(const FVector& Point) const;
	/** Ground height at fraction (Fx, Fy) of cell (I, J), split along its diagonal from (I, J) as the landscape is, cm. */
	double GroundInCell(int32 I, int32 J, double Fx, double Fy) const;
	bool TraceGroundAt(double X, double Y, FHitResult& OutHit, const FCollisionQueryParams& Params) const;
	/** The river's smoothed centre column at a fractional row, 1 <= floor(Row) <= 1005. */
	static double RiverCentreColumn(double Row);
	static FVector PieceEndPoint(const FBarrierPiece& Piece, int32 End, double Z);
	static FVector GridPieceEndPoint(const FBarrierKey& Key, int32 End, double Z);
	/** A closed piece stands on the face between two orthogonal neighbour cells. */
	bool IsFaceClosed(int32 X0, int32 Y0, int32 X1, int32 Y1) const;

	// Pieces

	/** The piece standing topmost over a face, or null; valid until BarrierPieces changes. */
	const FBarrierPiece* FindPieceOfFace(const FBarrierKey& Face) const;

	// Height edits and terrain tiles

	bool ApplyHeightEdits(TConstArrayView<FHeightEdit> Edits, bool bSetBaseline);
	void CollectTouchedTilesAndCells(
		TConstArrayView<FHeightEdit> Edits, TSet<FIntPoint>& OutTiles, TSet<FIntPoint>& OutCells) const;
	void ApplyEditOffsets(TConstArrayView<FHeightEdit> Edits, bool bSetBaseline);
	void SetNativeBedsFromEdits();
	void SetWorldBedsFromEdits(const TSet<FIntPoint>& Cells);
	void RebuildRicePlantsAfterEdits(TConstArrayView<FHeightEdit> Edits);
	bool RebuildEditTile(FIntPoint Tile);
	void BuildTerrainTile(FIntPoint Tile);
	void MovePropsToGround();
	void BuildRidgeShadowTile(TOptional<FIntPoint> OnlyTile);

	// Water surface

	void RebuildWaterSurface();
	void BuildFlowField(FWaterFlowField& FlowField, FSpillAccumulatorMap& SpillAccumulators) const;
	void EmitWetCells(
		FWaterEmitContext& Context, const FWaterVertexContext& VertexContext, TSet<int32>& FringeCells) const;
	static void MakeWetCellCorners(
		const FWaterVertexContext& VertexContext, int32 Column, int32 Row, FWaterVertex (&Corners)[4]);
	/** Emits the batch's cells in order and empties it. */
	void EmitWetCellBatch(FWaterEmitContext& Context, FWetCellBatch& Batch) const;
	/** Adds the dry neighbours of a wet cell to the fringe set, in the order up, right, down, left. */
	static void AddFringeNeighbours(int32 Column, int32 Row, uint32 WetAround, TSet<int32>& FringeCells);
	void EmitShoreFringe(
		FWaterEmitContext& Context, const FWaterVertexContext& VertexContext, const TSet<int32>& FringeCells) const;
	/** The fringe cell's corners, neighbours and level; false when no neighbour's water sets a level. */
	bool GatherFringeCell(int32 Column, int32 Row, FShoreFringeCell& Out) const;
	void EmitPlainFringeCell(FWaterEmitContext& Context, const FShoreFringeCell& Fringe) const;
	void EmitStitchedFringeCell(
		FWaterEmitContext& Context, const FWaterVertexContext& VertexContext, const FShoreFringeCell& Fringe) const;
	/** Marks the vertices whose water depends on the cell they are seen from: closed faces and the dam line meet them. */
	void MarkSplitVertices(FWaterVertexMemo& Memo) const;
	static FWaterVertex& WaterSurfaceVertex(const FWaterVertexContext& Context, FWaterVertex& Out, int32 VertexX,
		int32 VertexY, int32 SourceX, int32 SourceY);
	/** WaterSurfaceVertex without asking the memo first, for a caller that just found the vertex missing there. */
	static FWaterVertex& MakeWaterSurfaceVertex(const FWaterVertexContext& Context, FWaterVertex& Out, int32 VertexX,
		int32 VertexY, int32 SourceX, int32 SourceY);
	void EmitWaterTriangle(FWaterEmitContext& Context, const FWaterVertex& V0, const FWaterVertex& V1,
		const FWaterVertex& V2, int32 Col, int32 Row) const;
	void RefineShoreTriangle(FWaterEmitContext& Context, const FWaterVertex& V0, const FWaterVertex& V1,
		const FWaterVertex& V2, int32 Col, int32 Row) const;
	/** EmitWaterTriangle with the unclipped triangle's normal already worked out, or null to work it out. */
	void EmitWaterTriangleWithNormal(FWaterEmitContext& Context, const FWaterVertex& V0, const FWaterVertex& V1,
		const FWaterVertex& V2, int32 Col, int32 Row, const FVector* Normal) const;
	/**
	 * RefineShoreTriangle with the normal the triangle has when emitted whole, or null to work it out.
	 * bAmidWater: the triangle lies on the cell's corners and all nine cells around hold water, so each of
	 * its wet fractions comes out exactly 1 and it is emitted whole.
	 */
	void RefineShoreTriangleWithNormal(FWaterEmitContext& Context, const FWaterVertex& V0, const FWaterVertex& V1,
		const FWaterVertex& V2, int32 Col, int32 Row, const FVector* WholeNormal, bool bAmidWater = false) const;
	void EmitWaterPolygon(FWaterEmitContext& Context, TConstArrayView<FWaterVertex> Polygon, const FVector& Normal,
		int32 Col, int32 Row) const;
	double WetFractionAt(double X, double Y) const;
	static void EmitNativeWaterTriangle(
		const TArray<FNativeWaterPoint>& Points, FMeshSectionBuffers& Buffers, int32 I0, int32 I1, int32 I2);
	static void EmitProfileWaterTriangle(
		const TArray<double>& Depths, FMeshSectionBuffers& Buffers, int32 I0, int32 I1, int32 I2);
	void ApplyGlintOcclusion(
		FMeshSectionBuffers& Buffers, FGlintCache& GlintCache, const FCollisionQueryParams& GlintQueryParams) const;
	void AccumulateSpill(FSpillAccumulatorMap& SpillAccumulators, int32 FromCell, int32 ToCell, double Rate,
		const FVector2D& Flow) const;
	void BuildSpillSheets(const FSpillAccumulatorMap& SpillAccumulators, FWaterFlowField& FlowField,
		FMeshSectionBuffers& SheetBuffers, TArray<FSpillSheet>& SpillSheetList, FSpillCrestCellMap& SpillCrestCells);
	/** Steps a piece's smoothed spill; the state to draw its sheet from, or null when none is due. */
	FSpillSheetState* AdvanceSpillState(const FBarrierPiece& Piece, const FSpillAccumulatorMap& SpillAccumulators);
	/** The sheet's fall, crest, landing and strength; false when there is nothing to draw. */
	bool ShapeSpillSheet(const FWaterVertexContext& Context, const FBarrierPiece& Piece, const FSpillSheetState& State,
		FSpillSheetShape& Out) const;
	double CrestSurfaceZ(
		const FWaterVertexContext& Context, const FVector2D& Point, int32 FromCell, int32 ToCell, double TopCm) const;
	/** The ground under a point, clamped into the grid, split along the cell's diagonal, cm. */
	double SpillLandingGround(const FVector2D& Point) const;
	static void JoinSpillSheets(FMeshSectionBuffers& SheetBuffers, const TArray<FSpillSheet>& SpillSheetList);
	void BuildPieceCuts(FPieceCutMap& PieceCuts) const;
	void FillPieceCutPatches(FWaterEmitContext& Context, const FWaterVertexContext& VertexContext) const;
	/** A patch over the cell at the water level of the cut's neighbour cell; false when it has no water to give. */
	bool PieceCutPatchCorners(const FWaterVertexContext& VertexContext, const FPieceCut& Cut, int32 Col, int32 Row,
		FWaterVertex (&Corners)[4]) const;

	// Rice paddies

	static double PaddyCentreColumn(const FRicePaddy& Paddy, double Row);
	static double PaddyDistance(const FRicePaddy& Paddy, double Column, double Row);
	static int32 PaddyIndexAt(double Column, double Row, double Radius);
	bool CarveRicePaddies();
	/** The carving's change of vertex (Column, Row); false when it gets no edit. */
	bool PaddyCarveDelta(int32 Column, int32 Row, double& OutDeltaCm) const;
	void CreateRicePlants();
	void BuildRicePlants();
	void AddRicePlant(
		FMeshSectionBuffers& Buffers, FRandomStream& Stream, const FRicePaddy& Paddy, int32 D, int32 K) const;
	/** The ground under a fractional grid point, cm. */
	double PaddyGroundAt(double Column, double Row) const;
	/** An edit tile's weight colour, blended toward the paddy floor's inside a carved paddy. */
	static FLinearColor PaddyTileColour(const FLinearColor& Colour, int32 X, int32 Y);

	// Climate

	void SetUpClimate();
	void UpdateSky();
	void BuildMoonDisc(double Phase);
	FIntPoint TileKeyOf(int32 Column, int32 Row) const;
	FSoilWeights SoilAt(int32 Column, int32 Row) const;
	void UpdateWaterTemperature(double DtHours, double Sun, double Air);

	// Build tools

	bool IsFreeBuild() const;
	bool ApplyDigFillBrush(const FVector& Point, double DeltaCm, bool bSoft);
	bool ApplySmoothBrush(const FVector& Point);
	bool ApplyLevelStroke(const FVector& From, const FVector& To, double HeightCm);
	/** AimTool's steps before its trace: set when they end the event, with its answer. */
	TOptional<bool> FilterAimEvent(EAimMode Mode);
	/** The first piece, in registry order, whose box or mitred mesh is Component. */
	FBarrierPiece* PieceUnderAim(const UPrimitiveComponent* Component);
	/** A stacked candidate on the aimed free wall, or one continuing through the aimed piece's end. */
	void FindPieceSnaps(const FHitResult& Hit, const FVector& Direction, FAimCandidates& Candidates);
	/** Traces on through the reach's own pieces to what lies behind; false when nothing does. */
	bool RetraceThroughPieces(const FVector& Eye, const FVector& End, FCollisionQueryParams& Params, FHitResult& Hit);
	void HandleAimHit(EAimMode Mode, const FHitResult& Hit, bool bFreeBuild, bool bAlt, const FAimCandidates& Candidates);
	/** Removes, opens or names the piece under the aim. */
	void UsePieceUnderAim(EAimMode Mode, const UPrimitiveComponent* Component);
	void PaintLevelStroke(const FVector& Point);
	void AimPieceTool(EAimMode Mode, const FHitResult& Hit, bool bGround, bool bFreeBuild, bool bAlt,
		const FAimCandidates& Candidates);
	static FString FreePreviewText(const FBarrierPiece& Candidate, bool bOk, bool bLocked);
	bool OwnsBuildComponent(UPrimitiveComponent* Component) const;
	FBarrierPiece MakeGridPieceCandidate(const FVector& Point) const;
	FBarrierPiece MakeFreePieceCandidate(const FVector& Point, bool bAlt, TOptional<double> Yaw);
	/** The end-to-end and right-angle snaps of one end of the search's candidate to Other, seen as Frame. */
	void TryEndSnaps(FFreeSnapSearch& Search, const FSnapFrame& Frame, const FBarrierPiece& Other, bool bFromEndB) const;
	void TryJunctionSnap(
		FFreeSnapSearch& Search, const FSnapFrame& Frame, const FBarrierPiece& Other, bool bFromEndB) const;
	/** Keeps a right-angle or T snap that comes nearer than the best of its kind, placeable or not. */
	void OfferRightAngleSnap(FFreeSnapSearch& Search, FBarrierPiece& Trial, double DistanceSq) const;
	/** The crest of a candidate snapped to Other, cm. */
	double SnapTopCm(const FBarrierPiece& Other) const;
	void ComputePieceFaces(FBarrierPiece& Piece) const;
	bool CanPlacePiece(const FBarrierPiece& Candidate) const;
	bool TestPieceFace(const FBarrierKey& Face, double& LowestCm) const;
	void BaseGroundOfFace(const FBarrierKey& Face, double& LowestCm) const;
	bool PlacePiece(const FBarrierPiece& Candidate);
	bool RemovePiece(const FBarrierKey& Key);
	void ApplyBarrierFaces(FBarrierPiece& Piece, bool bOpenGate);
	void AddPieceBlock(FBarrierPiece& Piece, const FVector2D& Direction, const FVector& Centre, double SizeAlong,
		double SizeAcross, double SizeUp);
	void BuildPieceMesh(const FBarrierPiece& Piece);
	/** The corner offset of a free wall's end at Joint, whose inward direction is Inward; false: a square end. */
	bool MitreAtJoint(const FBarrierPiece& Wall, const FVector2D& Joint, const FVector2D& Inward, FVector2D& OutMitre) const;
	/** Shows a free wall as its mitred mesh, or as its plain block while its mask is 0. */
	void ShowWallMesh(FBarrierPiece& Wall);
	void SetDemoGateOpen(bool bOpen);

	// Ground edits
	TMap<FIntPoint, FEditTile> EditTiles;
	/** Vertex to its edit offset, cm (absent: 0). */
	TMap<FIntPoint, double> HeightEdits;
	/** Vertex to the baseline offset the rice-paddy carving set, cm. */
	TMap<FIntPoint, double> HeightBaselines;
	/** The level's landscape component of each of the 8 x 8 tiles. */
	TMap<FIntPoint, TWeakObjectPtr<ULandscapeComponent>> LandscapeTiles;
	/** Deposit props that follow the ground. */
	TArray<FPlacedProp> PlacedProps;
	UPROPERTY(Instanced)
	TMap<FIntPoint, TObjectPtr<UProceduralMeshComponent>> RidgeShadowCasters;
	bool bRidgeCastersVisible = false;

	// Climate
	/** Temperature group to its water temperature, degrees Celsius. */
	TMap<FIntPoint, double> WaterTemperatures;
	/** Model cell index to the water held in its soil, m. */
	TMap<int32, double> SoilMoisture;
	/** Toward the sun or moon for the water glint, or zero. */
	FVector GlintDirection = FVector::ZeroVector;
	/** Game hours since 00:00 of day 1. */
	double ClimateHours = 9.0;
	double TemperatureTimer = 0.0;
	double SkyTimer = 0.0;
	/** Moon phase of the current disc mesh; -1 before the first. */
	double ShownMoonPhase = -1.0;
	bool bClimateOn = false;
	UPROPERTY()
	TObjectPtr<ADirectionalLight> DaySun;
	UPROPERTY()
	TObjectPtr<ADirectionalLight> NightMoon;
	UPROPERTY()
	TObjectPtr<APointLight> NightProximity;
	UPROPERTY()
	TObjectPtr<ASkyLight> AmbientSky;
	UPROPERTY()
	TObjectPtr<APostProcessVolume> ClimateExposure;
	UPROPERTY(Instanced)
	TObjectPtr<UProceduralMeshComponent> MoonDisc;
	/** Set means the rice paddies exist. */
	UPROPERTY(Instanced)
	TObjectPtr<UProceduralMeshComponent> RicePlants;

	// Pieces
	TMap<FBarrierKey, FBarrierPiece> BarrierPieces;
	/** Face to the unstacked free piece that blocks it. */
	TMap<FBarrierKey, FBarrierKey> FaceOwners;
	/** Piece to the piece standing on it. */
	TMap<FBarrierKey, FBarrierKey> StackLinks;
	/** Id of the next free piece. */
	int32 NextPieceId = 1;
	/** Smoothed spill state per piece, kept between surface rebuilds. */
	TMap<FBarrierKey, FSpillSheetState> SpillSheets;

	// Build tools
	/** Wheel heading of new free pieces, degrees. */
	TOptional<double> ToolHeading;
	/** Locked crest of new free pieces, cm. */
	TOptional<double> LockedTopCm;
	/** Crest of the free candidate the last aim showed, cm. */
	TOptional<double> CandidateTopCm;
	/** Heading of the last free candidate, degrees. */
	double CandidateHeading = 0.0;
	/** Added to the aimed ground height for new free crests, cm. */
	double TopOffsetCm = 0.0;
	EBuildTool CurrentTool = EBuildTool::DigFill;
	bool bToolsEnabled = false;
	/** Crest of the first grid piece, taken by every later one, cm. */
	TOptional<double> FirstPieceTopCm;
	/** The level tool's picked height, cm, while bLevelPicked. */
	double LevelHeightCm = 0.0;
	bool bLevelPicked = false;
	/** The level tool's last painted point, while bHasLastPaintPoint. */
	FVector LastPaintPoint = FVector::ZeroVector;
	bool bHasLastPaintPoint = false;
	/** Platform time before which a held level stroke does not paint again, s. */
	double NextPaintTime = 0.0;
	/** Preview or help text of the wall and sluice tools. */
	FString AimText;
	UPROPERTY()
	TObjectPtr<UStaticMesh> BarrierMesh;
	UPROPERTY()
	TObjectPtr<UMaterialInterface> BarrierStone;

	// Demo dam
	/** Set means the demo dam exists. */
	UPROPERTY(Instanced)
	TObjectPtr<UStaticMeshComponent> DemoGate;
	UPROPERTY(Instanced)
	TObjectPtr<UBoxComponent> DemoGateCollision;
	bool bDemoGateOpen = false;
	/** World z of the closed gate block's centre, cm. */
	double GateClosedZ = 0.0;
	/** How far the open gate rises, cm. */
	double GateLift = 0.0;

	// Native bed
	/** Traced ground of the 127 x 127 native-bed window, cm. */
	TArray<double> NativeHeights;
	/** Height offsets of the native-bed window, cm. */
	TArray<double> NativeEdits;
	/** The 20 x 12 native-bed model, dense. */
	TUniquePtr<FPatchModel, FPatchModelDeleter> NativeModel;
	/** Game time not yet stepped by the stepped model, s. */
	double StepBacklog = 0.0;
	/** Game time since the last water surface rebuild, s. */
	double SurfaceRefreshTimer = 0.0;
	/** The water surface rebuild's tables, kept only for their memory. */
	FWaterSurfaceTables WaterSurfaceTables;

	// World water
	/** 1009 x 1009 stored vertex heights of the height grid file. */
	TArray<uint16> HeightGrid;
	/** 1009 x 1009 x 3 ground weights of the weight grid file, or empty. */
	TArray<uint8> WeightGrid;
	/** Set means the tile colours come from WeightGrid. */
	UPROPERTY()
	TObjectPtr<UMaterialInterface> EditTileMaterial;
	/** The 1008 x 1008 world water model, sparse. */
	TUniquePtr<FPatchModel, FPatchModelDeleter> WorldModel;
	FVector ViewStart = FVector::ZeroVector;

	// Level components hidden or switched off while the reach lives
	UPROPERTY(Instanced)
	TObjectPtr<ULandscapeComponent> NativeSurface;
	UPROPERTY(Instanced)
	TObjectPtr<UPrimitiveComponent> NativeCollision;
	UPROPERTY(Instanced)
	TObjectPtr<UStaticMeshComponent> NativeStream;
	ECollisionEnabled::Type SavedNativeCollision = ECollisionEnabled::NoCollision;
	/** BuildWorld got past setting up the meshes. */
	bool bWorldBuilt = false;
};
