// The tests' one way into the river reach's private state.
#pragma once

#include "NativeRiverReach.h"
#include "NativeWaterPoint.h"
#include "SoilWeights.h"

// The parentheses around Reach.Name matter. With decltype(auto) they make the return type a
// reference to the field. Without them it would be the field's declared type, and a write such as
// Access::HeightGrid(*Fresh) = ... would land in a temporary copy. The accessor takes a non-const
// reach, so a test holding a const one cannot use it.
#define REACH_TEST_FIELD(Name) \
	static decltype(auto) Name(ANativeRiverReach& Reach) \
	{ \
		return (Reach.Name); \
	}

// Holds no state: its members are static and take the reach they act on, or none where the reach's
// own method is static. Private members can be named here because ANativeRiverReach befriends this
// struct. Friendship does not pass on to callers, so a test that needs another private member
// needs another entry here.
struct FReachTestAccess
{
	// Accessor and field share one name, so renaming a field in the reach stops the build here
	// instead of leaving a test on stale state. The references are live and end with the reach:
	// take what you need before Destroy().
	REACH_TEST_FIELD(Ground)
	REACH_TEST_FIELD(Water)
	REACH_TEST_FIELD(DemoModel)
	REACH_TEST_FIELD(EditTiles)
	REACH_TEST_FIELD(HeightEdits)
	REACH_TEST_FIELD(HeightBaselines)
	REACH_TEST_FIELD(LandscapeTiles)
	REACH_TEST_FIELD(PlacedProps)
	REACH_TEST_FIELD(RidgeShadowCasters)
	REACH_TEST_FIELD(bRidgeCastersVisible)
	REACH_TEST_FIELD(WaterTemperatures)
	REACH_TEST_FIELD(SoilMoisture)
	REACH_TEST_FIELD(GlintDirection)
	REACH_TEST_FIELD(ClimateHours)
	REACH_TEST_FIELD(TemperatureTimer)
	REACH_TEST_FIELD(SkyTimer)
	REACH_TEST_FIELD(ShownMoonPhase)
	REACH_TEST_FIELD(bClimateOn)
	REACH_TEST_FIELD(DaySun)
	REACH_TEST_FIELD(NightMoon)
	REACH_TEST_FIELD(NightProximity)
	REACH_TEST_FIELD(AmbientSky)
	REACH_TEST_FIELD(ClimateExposure)
	REACH_TEST_FIELD(MoonDisc)
	REACH_TEST_FIELD(RicePlants)
	REACH_TEST_FIELD(BarrierPieces)
	REACH_TEST_FIELD(FaceOwners)
	REACH_TEST_FIELD(StackLinks)
	REACH_TEST_FIELD(NextPieceId)
	REACH_TEST_FIELD(SpillSheets)
	REACH_TEST_FIELD(ToolHeading)
	REACH_TEST_FIELD(LockedTopCm)
	REACH_TEST_FIELD(CandidateTopCm)
	REACH_TEST_FIELD(CandidateHeading)
	REACH_TEST_FIELD(TopOffsetCm)
	REACH_TEST_FIELD(CurrentTool)
	REACH_TEST_FIELD(bToolsEnabled)
	REACH_TEST_FIELD(FirstPieceTopCm)
	REACH_TEST_FIELD(LevelHeightCm)
	REACH_TEST_FIELD(bLevelPicked)
	REACH_TEST_FIELD(LastPaintPoint)
	REACH_TEST_FIELD(bHasLastPaintPoint)
	REACH_TEST_FIELD(NextPaintTime)
	REACH_TEST_FIELD(AimText)
	REACH_TEST_FIELD(BarrierMesh)
	REACH_TEST_FIELD(BarrierStone)
	REACH_TEST_FIELD(DemoGate)
	REACH_TEST_FIELD(DemoGateCollision)
	REACH_TEST_FIELD(bDemoGateOpen)
	REACH_TEST_FIELD(GateClosedZ)
	REACH_TEST_FIELD(GateLift)
	REACH_TEST_FIELD(NativeHeights)
	REACH_TEST_FIELD(NativeEdits)
	REACH_TEST_FIELD(NativeModel)
	REACH_TEST_FIELD(StepBacklog)
	REACH_TEST_FIELD(SurfaceRefreshTimer)
	REACH_TEST_FIELD(HeightGrid)
	REACH_TEST_FIELD(WeightGrid)
	REACH_TEST_FIELD(EditTileMaterial)
	REACH_TEST_FIELD(WorldModel)
	REACH_TEST_FIELD(ViewStart)
	REACH_TEST_FIELD(NativeSurface)
	REACH_TEST_FIELD(NativeCollision)
	REACH_TEST_FIELD(NativeStream)
	REACH_TEST_FIELD(SavedNativeCollision)
	REACH_TEST_FIELD(bWorldBuilt)

	static double VertexHeight(const ANativeRiverReach& Reach, int32 I, int32 J) { return Reach.VertexHeight(I, J); }
	static double TerrainHeightAt(const ANativeRiverReach& Reach, const FVector& Point)
	{
		return Reach.TerrainHeightAt(Point);
	}
	static bool TraceGroundAt(
		const ANativeRiverReach& Reach, double X, double Y, FHitResult& OutHit, const FCollisionQueryParams& Params)
	{
		return Reach.TraceGroundAt(X, Y, OutHit, Params);
	}
	static double RiverCentreColumn(double Row) { return ANativeRiverReach::RiverCentreColumn(Row); }
	static FVector PieceEndPoint(const FBarrierPiece& Piece, int32 End, double Z)
	{
		return ANativeRiverReach::PieceEndPoint(Piece, End, Z);
	}
	static FVector GridPieceEndPoint(const FBarrierKey& Key, int32 End, double Z)
	{
		return ANativeRiverReach::GridPieceEndPoint(Key, End, Z);
	}
	// Takes the face as two coordinate pairs, where FindPieceOfFace takes an FBarrierKey. All four
	// are int32, so a swapped pair still compiles.
	static bool IsFaceClosed(const ANativeRiverReach& Reach, int32 X0, int32 Y0, int32 X1, int32 Y1)
	{
		return Reach.IsFaceClosed(X0, Y0, X1, Y1);
	}
	static const FBarrierPiece* FindPieceOfFace(const ANativeRiverReach& Reach, const FBarrierKey& Face)
	{
		return Reach.FindPieceOfFace(Face);
	}
	// A field among the water functions, and a live reference like those above: what the reach
	// writes to it later shows through a reference taken earlier.
	REACH_TEST_FIELD(WaterSurfaceTables)

	static void RebuildWaterSurface(ANativeRiverReach& Reach) { Reach.RebuildWaterSurface(); }
	static FWaterVertex WaterSurfaceVertex(const ANativeRiverReach& Reach, const FWaterFlowField& FlowField,
		int32 VertexX, int32 VertexY, int32 SourceX, int32 SourceY)
	{
		// Storage the method asks its caller for. It is new in each call, so nothing carries over
		// from one vertex to the next.
		FWaterVertex Out;
		// The wrapper returns by value, so the vertex is copied out before Out goes away, even if
		// the method hands back a reference to it.
		return ANativeRiverReach::WaterSurfaceVertex({Reach, FlowField}, Out, VertexX, VertexY, SourceX, SourceY);
	}
	static void EmitWaterTriangle(const ANativeRiverReach& Reach, FWaterEmitContext& Context, const FWaterVertex& V0,
		const FWaterVertex& V1, const FWaterVertex& V2, int32 Col, int32 Row)
	{
		Reach.EmitWaterTriangle(Context, V0, V1, V2, Col, Row);
	}
	// Takes the same arguments as EmitWaterTriangle, so a test can give both the same triangle and
	// compare what lands in their contexts.
	static void RefineShoreTriangle(const ANativeRiverReach& Reach, FWaterEmitContext& Context, const FWaterVertex& V0,
		const FWaterVertex& V1, const FWaterVertex& V2, int32 Col, int32 Row)
	{
		Reach.RefineShoreTriangle(Context, V0, V1, V2, Col, Row);
	}
	static double WetFractionAt(const ANativeRiverReach& Reach, double X, double Y) { return Reach.WetFractionAt(X, Y); }
	static void EmitShoreFringe(const ANativeRiverReach& Reach, FWaterEmitContext& Context,
		const FWaterFlowField& FlowField, const TSet<int32>& FringeCells)
	{
		Reach.EmitShoreFringe(Context, {Reach, FlowField}, FringeCells);
	}
	// The caller owns the glint cache. Pass the same one twice to test reuse, or a new one to
	// start with nothing remembered.
	static void ApplyGlintOcclusion(const ANativeRiverReach& Reach, FMeshSectionBuffers& Buffers,
		FGlintCache& GlintCache, const FCollisionQueryParams& GlintQueryParams)
	{
		Reach.ApplyGlintOcclusion(Buffers, GlintCache, GlintQueryParams);
	}

	static void BuildPieceCuts(const ANativeRiverReach& Reach, FPieceCutMap& PieceCuts)
	{
		Reach.BuildPieceCuts(PieceCuts);
	}
	// Takes no FPieceCutMap, so a map filled through BuildPieceCuts has no effect here by itself;
	// the input is the reach, the context and the flow field.
	static void FillPieceCutPatches(
		const ANativeRiverReach& Reach, FWaterEmitContext& Context, const FWaterFlowField& FlowField)
	{
		Reach.FillPieceCutPatches(Context, {Reach, FlowField});
	}
	static void JoinSpillSheets(FMeshSectionBuffers& SheetBuffers, const TArray<FSpillSheet>& SpillSheetList)
	{
		ANativeRiverReach::JoinSpillSheets(SheetBuffers, SpillSheetList);
	}

	static bool RebuildEditTile(ANativeRiverReach& Reach, FIntPoint Tile) { return Reach.RebuildEditTile(Tile); }
	static void BuildTerrainTile(ANativeRiverReach& Reach, FIntPoint Tile) { Reach.BuildTerrainTile(Tile); }

	// Climate
	static void BuildRidgeShadowTile(ANativeRiverReach& Reach, TOptional<FIntPoint> OnlyTile)
	{
		// The wrapper gives OnlyTile no default, so a test has to say whether it names a tile or
		// passes an unset optional.
		Reach.BuildRidgeShadowTile(OnlyTile);
	}
	// Runs this step without the rest of BuildWorld, which turns the climate on when both
	// -BasinBuild and -BasinClimate are given and a world water model is there.
	static void SetUpClimate(ANativeRiverReach& Reach) { Reach.SetUpClimate(); }
	static void UpdateSky(ANativeRiverReach& Reach) { Reach.UpdateSky(); }
	static void BuildMoonDisc(ANativeRiverReach& Reach, double Phase) { Reach.BuildMoonDisc(Phase); }
	// Column comes before row, as in the keys of LandscapeTiles: the native bed's tile (3, 2)
	// starts at grid vertex (378, 252), which is 3 x 126 and 2 x 126 quads.
	static FIntPoint TileKeyOf(const ANativeRiverReach& Reach, int32 Column, int32 Row)
	{
		return Reach.TileKeyOf(Column, Row);
	}
	static FSoilWeights SoilAt(const ANativeRiverReach& Reach, int32 Column, int32 Row)
	{
		return Reach.SoilAt(Column, Row);
	}
	// The time step is an argument, in hours, so a test can advance the water without ticking the
	// world. Three doubles follow one another; keep the order hours, sun, air.
	static void UpdateWaterTemperature(ANativeRiverReach& Reach, double DtHours, double Sun, double Air)
	{
		Reach.UpdateWaterTemperature(DtHours, Sun, Air);
	}

	// Set-up
	static bool TraceRiverProfile(
		const ANativeRiverReach& Reach, const FCollisionQueryParams& Params, TArray<double>& OutProfile)
	{
		return Reach.TraceRiverProfile(Params, OutProfile);
	}
	// Profile is input here, so TraceRiverProfile has to fill it first. In the finished ribbon a
	// row has 21 vertices with the centre at index 10: row 100's centre is vertex 100 x 21 + 10 =
	// 2110.
	static bool TraceProfileRibbon(const ANativeRiverReach& Reach, const FCollisionQueryParams& Params,
		const TArray<double>& Profile, FMeshSectionBuffers& OutRibbon)
	{
		return Reach.TraceProfileRibbon(Params, Profile, OutRibbon);
	}
	// Unlike the two traces above it takes a reach it may change, and has no output argument.
	// After BuildWorld, NativeHeights holds 127 x 127 heights row by row: window vertex (123, 40)
	// is at 40 x 127 + 123 = 5203.
	static bool TraceNativeWindow(ANativeRiverReach& Reach, const FCollisionQueryParams& Params)
	{
		return Reach.TraceNativeWindow(Params);
	}
	// Needs the window's heights first. Cell (0, 0) of the 20 x 12 model has its first corner at
	// grid vertex (484, 284), window vertex (106, 32). Beds are in metres and a cell covers 0.5625
	// square metres, so 0.23 m of water is a volume of about 0.129. With no water at an end,
	// BuildWorld fails and leaves no native model, but the heights stay.
	static bool BuildNativeModel(ANativeRiverReach& Reach) { return Reach.BuildNativeModel(); }
	static void BuildNativeBed(ANativeRiverReach& Reach) { Reach.BuildNativeBed(); }
	static void RefreshNativeWater(ANativeRiverReach& Reach) { Reach.RefreshNativeWater(); }
	static FNativeWaterPoint SampleNativeWater(const ANativeRiverReach& Reach, double G, double B, bool bEndRow)
	{
		return Reach.SampleNativeWater(G, B, bEndRow);
	}
	static void EmitNativeWaterTriangle(
		const TArray<FNativeWaterPoint>& Points, FMeshSectionBuffers& Buffers, int32 I0, int32 I1, int32 I2)
	{
		ANativeRiverReach::EmitNativeWaterTriangle(Points, Buffers, I0, I1, I2);
	}
	static void EmitProfileWaterTriangle(
		const TArray<double>& Depths, FMeshSectionBuffers& Buffers, int32 I0, int32 I1, int32 I2)
	{
		ANativeRiverReach::EmitProfileWaterTriangle(Depths, Buffers, I0, I1, I2);
	}
	static bool IsFreeBuild(const ANativeRiverReach& Reach) { return Reach.IsFreeBuild(); }
	static void LoadWeightGrid(ANativeRiverReach& Reach) { Reach.LoadWeightGrid(); }
	// The caller states whether there is world water because it decides the look of water section
	// 1: with it, that section holds the spill sheets; without it, the stream ribbon, which keeps
	// the native water material even under -BasinSpillSheets.
	static UMaterialInterface* SetUpMaterials(ANativeRiverReach& Reach, bool bWorldWater)
	{
		return Reach.SetUpMaterials(bWorldWater);
	}

	// Height edits, the world water, deposit props and rice paddies
	static bool ApplyHeightEdits(ANativeRiverReach& Reach, TConstArrayView<FHeightEdit> Edits, bool bSetBaseline)
	{
		// Edits is a view that owns nothing, so the array behind it must live until the call
		// returns.
		return Reach.ApplyHeightEdits(Edits, bSetBaseline);
	}
	// Tests that need just the result skip this and plant a HeightGrid and a 1008 x 1008
	// WorldModel with 0.75 m cells before BuildWorld.
	static bool BuildWorldWater(ANativeRiverReach& Reach, const TArray<double>& Profile)
	{
		return Reach.BuildWorldWater(Profile);
	}
	static void CollectPlacedProps(ANativeRiverReach& Reach) { Reach.CollectPlacedProps(); }
	static double PaddyCentreColumn(const FRicePaddy& Paddy, double Row)
	{
		return ANativeRiverReach::PaddyCentreColumn(Paddy, Row);
	}
	static double PaddyDistance(const FRicePaddy& Paddy, double Column, double Row)
	{
		return ANativeRiverReach::PaddyDistance(Paddy, Column, Row);
	}
	// Takes neither a paddy nor a reach, so its answer cannot depend on what one reach has carved.
	static int32 PaddyIndexAt(double Column, double Row, double Radius)
	{
		return ANativeRiverReach::PaddyIndexAt(Column, Row, Radius);
	}
	// Carving makes edit tiles that stand in for landscape tiles. If BuildWorld fails later, the
	// landscape's visibility and collision come back, but EditTiles is not emptied.
	static bool CarveRicePaddies(ANativeRiverReach& Reach) { return Reach.CarveRicePaddies(); }
	static void CreateRicePlants(ANativeRiverReach& Reach) { Reach.CreateRicePlants(); }
	static void BuildRicePlants(ANativeRiverReach& Reach) { Reach.BuildRicePlants(); }

	// Build tools and the demo dam
	static FBarrierPiece MakeGridPieceCandidate(const ANativeRiverReach& Reach, const FVector& Point)
	{
		return Reach.MakeGridPieceCandidate(Point);
	}
	// Takes a reach it may change, unlike the grid version, so do not assume that asking for a
	// candidate leaves the state alone. Leaving Yaw out passes an unset optional, not a yaw of 0.
	static FBarrierPiece MakeFreePieceCandidate(
		ANativeRiverReach& Reach, const FVector& Point, bool bAlt, TOptional<double> Yaw = {})
	{
		return Reach.MakeFreePieceCandidate(Point, bAlt, Yaw);
	}
	// Writes its result into Piece, so pass the piece you mean to use afterwards.
	static void ComputePieceFaces(const ANativeRiverReach& Reach, FBarrierPiece& Piece) { Reach.ComputePieceFaces(Piece); }
	static bool CanPlacePiece(const ANativeRiverReach& Reach, const FBarrierPiece& Candidate)
	{
		return Reach.CanPlacePiece(Candidate);
	}
	// LowestCm is passed by reference and its starting value is visible to the method, so set it
	// before the call.
	static bool TestPieceFace(const ANativeRiverReach& Reach, const FBarrierKey& Face, double& LowestCm)
	{
		return Reach.TestPieceFace(Face, LowestCm);
	}
	// Returns nothing, so unlike TestPieceFace it reports no success or failure; read LowestCm.
	static void BaseGroundOfFace(const ANativeRiverReach& Reach, const FBarrierKey& Face, double& LowestCm)
	{
		Reach.BaseGroundOfFace(Face, LowestCm);
	}
	static bool OwnsBuildComponent(const ANativeRiverReach& Reach, UPrimitiveComponent* Component)
	{
		return Reach.OwnsBuildComponent(Component);
	}
	static bool PlacePiece(ANativeRiverReach& Reach, const FBarrierPiece& Candidate) { return Reach.PlacePiece(Candidate); }
	static bool RemovePiece(ANativeRiverReach& Reach, const FBarrierKey& Key) { return Reach.RemovePiece(Key); }
	// Piece is changed in place. To alter a piece the reach holds, pass the element in
	// BarrierPieces, not a copy.
	static void ApplyBarrierFaces(ANativeRiverReach& Reach, FBarrierPiece& Piece, bool bOpenGate)
	{
		Reach.ApplyBarrierFaces(Piece, bOpenGate);
	}
	static bool ApplySmoothBrush(ANativeRiverReach& Reach, const FVector& Point) { return Reach.ApplySmoothBrush(Point); }
	// The height is an argument, so a test can level without first picking one with the tool.
	static bool ApplyLevelStroke(ANativeRiverReach& Reach, const FVector& From, const FVector& To, double HeightCm)
	{
		return Reach.ApplyLevelStroke(From, To, HeightCm);
	}
	static bool BuildDemoDam(ANativeRiverReach& Reach) { return Reach.BuildDemoDam(); }
	static void SetDemoGateOpen(ANativeRiverReach& Reach, bool bOpen) { Reach.SetDemoGateOpen(bOpen); }
	static FString FreePreviewText(const FBarrierPiece& Candidate, bool bOk, bool bLocked)
	{
		return ANativeRiverReach::FreePreviewText(Candidate, bOk, bLocked);
	}
};

#undef REACH_TEST_FIELD
