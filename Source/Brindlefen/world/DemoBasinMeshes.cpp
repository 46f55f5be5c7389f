// The demo basin's ground and water meshes, sampled from its 15 x 9 model on a
// grid of 61 x 37 points 0.25 m apart.
#include "DemoMeshTypes.h"
#include "QuillmoorPatch.h"

#include "ProceduralMeshComponent.h"

namespace
{
	constexpr int32 GridColumns = 61;
	constexpr int32 GridRows = 37;
	constexpr int32 GridPoints = GridColumns * GridRows;
	// In metres, as are all sampler inputs: 60 steps span 15 m and 36 span 9 m, so the outer
	// points lie on the model's borders.
	constexpr double GridSpacing = 0.25;

	// The samplers are made for the 15 x 9 demo model.
	constexpr int32 LastColumn = 14;
	constexpr int32 LastRow = 8;

	constexpr double SlopeProbe = 0.05;
	// In cm, unlike the two lengths above.
	constexpr double SkirtBottomZ = -520.0;
	// Four skirts of one quad (4 vertices, 2 triangles) per grid edge.
	constexpr int32 SkirtQuads = 2 * ((GridColumns - 1) + (GridRows - 1));
	// 2257 grid points and 192 skirt quads give 3025 vertices, and 4320 + 384 = 4704 triangles.
	// These only size the reserves in RebuildMeshes, so they should follow any change to what it
	// adds.
	constexpr int32 GroundVertices = GridPoints + 4 * SkirtQuads;
	constexpr int32 GroundTriangles = 2 * (GridColumns - 1) * (GridRows - 1) + 2 * SkirtQuads;

	// Water the surface shows: at least 2.5 cm deep, or any film above 1e-8 m in a
	// cell that moved at least 1e-6 m3 in the last step.
	constexpr double FilmDepth = 0.025;
	constexpr double MovingVolume = 1e-6;
	constexpr double MovingFilmDepth = 1e-8;
	// The water's edge lies where the surface stands this far over the ground.
	constexpr double ShoreLiftCm = 1.5;

	// Eases 0..1 with a flat slope at both ends: 0.25 gives 0.15625 and 0.5 gives 0.5. The negated
	// test also sends NaN to 0.
	double DemoSmoothstep(double T)
	{
		if (!(T >= 0.0))
		{
			return 0.0;
		}
		return T >= 1.0 ? 1.0 : T * T * (3.0 - 2.0 * T);
	}

	// The four cells around a point and their smoothstep weights; within half a
	// cell of a border the nearest cell's value holds.
	struct FDemoCellBlend
	{
		int32 X0 = 0;
		int32 Y0 = 0;
		int32 X1 = 0;
		int32 Y1 = 0;
		double WX = 0.0;
		double WY = 0.0;
	};

	// Cell centres lie at half metres, so the shift by 0.5 puts cell 0's centre at 0. X = 3.75
	// becomes 3.25: cells 3 and 4, with a weight of 0.15625 on cell 4.
	FDemoCellBlend DemoCellBlend(double X, double Y)
	{
		const double AX = FMath::Max(FMath::Min(X - 0.5, static_cast<double>(LastColumn)), 0.0);
		const double AY = FMath::Max(FMath::Min(Y - 0.5, static_cast<double>(LastRow)), 0.0);
		FDemoCellBlend Blend;
		Blend.X0 = static_cast<int32>(FMath::FloorToDouble(AX));
		Blend.Y0 = static_cast<int32>(FMath::FloorToDouble(AY));
		Blend.WX = DemoSmoothstep(AX - Blend.X0);
		Blend.WY = DemoSmoothstep(AY - Blend.Y0);
		// At X = 15 the clamped position is 14, so both columns are 14 and no index leaves the
		// model.
		Blend.X1 = FMath::Min(Blend.X0 + 1, LastColumn);
		Blend.Y1 = FMath::Min(Blend.Y0 + 1, LastRow);
		return Blend;
	}

	double GridX(int32 Column)
	{
		return GridSpacing * Column;
	}

	double GridY(int32 Row)
	{
		return GridSpacing * Row;
	}

	FLinearColor GroundColor(float Steepness)
	{
		const FLinearColor Flat(0.32f, 0.38f, 0.24f, 1.0f);
		const FLinearColor Steep(0.45f, 0.29f, 0.15f, 1.0f);
		return FLinearColor(Flat.R + (Steep.R - Flat.R) * Steepness, Flat.G + (Steep.G - Flat.G) * Steepness,
			Flat.B + (Steep.B - Flat.B) * Steepness, 1.0f);
	}

	FLinearColor WaterColor(const FDemoWaterSample& Sample)
	{
		// The tint follows the depth up to 1 m: at 50 cm green is 0.525 and blue 0.71, and deeper
		// than 1 m nothing changes.
		const float Dw = static_cast<float>(FMath::Clamp((Sample.Z - Sample.GroundZ) / 100.0, 0.0, 1.0));
		return FLinearColor(0.055f, 0.64f - 0.23f * Dw, 0.82f - 0.22f * Dw, 1.0f);
	}

	// The point on edge U-V where the clip depth passes through 0. Exactly one end must be above
	// 0, or the divisor could be 0. Depths 3 and -1 give T = 0.75, three quarters of the way to V.
	FDemoWaterSample CutEdge(const FDemoWaterSample& U, const FDemoWaterSample& V)
	{
		const double T = U.ClipDepth / (U.ClipDepth - V.ClipDepth);
		FDemoWaterSample Cut;
		Cut.X = U.X + (V.X - U.X) * T;
		Cut.Y = U.Y + (V.Y - U.Y) * T;
		Cut.Z = U.Z + (V.Z - U.Z) * T;
		Cut.GroundZ = U.GroundZ + (V.GroundZ - U.GroundZ) * T;
		Cut.ClipDepth = 0.0;
		return Cut;
	}

	FVector SamplePosition(const FDemoWaterSample& Sample)
	{
		return FVector(Sample.X, Sample.Y, Sample.Z);
	}

	// The part of a triangle where the clip depth is above 0: at most 4 corners.
	struct FDemoWetPolygon
	{
		FDemoWaterSample Corners[4];
		int32 Num = 0;

		// No bounds check: ClipToWater adds at most 4, two wet corners and two cuts.
		void Add(const FDemoWaterSample& Corner) { Corners[Num++] = Corner; }
	};

	// Walks the edges in order, so the corners keep the triangle's winding. Depths 2, -2, 2 give
	// S0, the cut on S0-S1, the cut on S1-S2, and S2. A depth of exactly 0 counts as dry.
	FDemoWetPolygon ClipToWater(const FDemoWaterSample& S0, const FDemoWaterSample& S1, const FDemoWaterSample& S2)
	{
		const FDemoWaterSample* const Samples[3] = {&S0, &S1, &S2};
		FDemoWetPolygon Polygon;
		for (int32 Index = 0; Index < 3; ++Index)
		{
			const FDemoWaterSample& U = *Samples[Index];
			const FDemoWaterSample& V = *Samples[(Index + 1) % 3];
			const bool bUInside = U.ClipDepth > 0.0;
			if (bUInside)
			{
				Polygon.Add(U);
			}
			if (bUInside != (V.ClipDepth > 0.0))
			{
				Polygon.Add(CutEdge(U, V));
			}
		}
		return Polygon;
	}

	void AddWaterVertex(FDemoMeshBuffers& Buffers, const FDemoWaterSample& Sample, const FVector& Normal)
	{
		Buffers.Vertices.Add(SamplePosition(Sample));
		Buffers.Normals.Add(Normal);
		Buffers.UV0.Add(FVector2D(Sample.X / 100.0, Sample.Y / 100.0));
		Buffers.VertexColors.Add(WaterColor(Sample));
	}

	// The indices assume that AddGroundGrid filled empty buffers, so that point (Column, Row) is
	// vertex Row * GridColumns + Column. The first cell gives 0, 62, 1 and 0, 61, 62.
	void AddGroundTriangles(FDemoMeshBuffers& Buffers)
	{
		for (int32 Row = 0; Row < GridRows - 1; ++Row)
		{
			for (int32 Column = 0; Column < GridColumns - 1; ++Column)
			{
				const int32 A = Row * GridColumns + Column;
				Buffers.Triangles.Append({A, A + GridColumns + 1, A + 1});
				Buffers.Triangles.Append({A, A + GridColumns, A + GridColumns + 1});
			}
		}
	}
}

// Takes and returns metres. The four weights sum to 1, so equal beds give back that same height.
double AQuillmoorPatch::SampleDemoBed(double X, double Y, const FPatchModel& Model)
{
	const FDemoCellBlend B = DemoCellBlend(X, Y);
	return (1.0 - B.WY) * (1.0 - B.WX) * Model.CellRef(B.X0, B.Y0).Bed
		+ (1.0 - B.WY) * B.WX * Model.CellRef(B.X1, B.Y0).Bed
		+ B.WY * (1.0 - B.WX) * Model.CellRef(B.X0, B.Y1).Bed
		+ B.WY * B.WX * Model.CellRef(B.X1, B.Y1).Bed;
}

// Averages the water level over the wet cells alone, so a dry neighbour doesn't drag the surface
// down. It affects only the wet share of the weight, which decides with the height over ground
// whether the point shows water.
FDemoWaterSample AQuillmoorPatch::SampleDemoWater(const FPatchModel& Model, const TArray<bool>& MovingCells, double X,
	double Y)
{
	const FDemoCellBlend B = DemoCellBlend(X, Y);
	const struct
	{
		int32 CellX;
		int32 CellY;
		double Weight;
	} Visits[4] = {
		{B.X0, B.Y0, (1.0 - B.WY) * (1.0 - B.WX)},
		{B.X1, B.Y0, (1.0 - B.WY) * B.WX},
		{B.X0, B.Y1, B.WY * (1.0 - B.WX)},
		{B.X1, B.Y1, B.WY * B.WX},
	};

	double WeightSum = 0.0;
	double LevelSum = 0.0;
	for (const auto& Visit : Visits)
	{
		const FPatchCell& Cell = Model.CellRef(Visit.CellX, Visit.CellY);
		const double Depth = Cell.Volume / Model.CellArea;
		const int32 Index = Model.CellIndex(Visit.CellX, Visit.CellY);
		// A cell without an entry in MovingCells counts as still.
		const bool bMoving = MovingCells.IsValidIndex(Index) && MovingCells[Index];
		// A counting film stands 2.5 cm deep.
		if (Depth >= FilmDepth || (bMoving && Depth > MovingFilmDepth))
		{
			WeightSum += Visit.Weight;
			// Raising a film to 2.5 cm lets it clear the 1.5 cm shore lift on level ground; at its
			// true depth it would be clipped away.
			LevelSum += ((FMath::Max(Depth, FilmDepth) + Cell.Bed) * Visit.Weight) * 100.0;
		}
	}

	FDemoWaterSample Sample;
	Sample.X = 100.0 * X;
	Sample.Y = 100.0 * Y;
	Sample.GroundZ = 100.0 * SampleDemoBed(X, Y, Model);
	// Levels of 200 and 210 cm at weights of 0.3 each sum to 123, and 123 / 0.6 gives 205. Without
	// a wet cell the division is skipped and the surface falls to the ground.
	Sample.Z = WeightSum > 1e-9 ? LevelSum / WeightSum : Sample.GroundZ;
	// Both limits must be above 0: the surface more than 1.5 cm over the ground, and wet cells
	// holding more than half the weight. A surface 10 cm up with a wet share of 0.6 gives 8.5;
	// with 0.45 it gives -5 and is dry.
	Sample.ClipDepth = FMath::Min(Sample.Z - Sample.GroundZ - ShoreLiftCm, (WeightSum - 0.5) * 100.0);
	return Sample;
}

void AQuillmoorPatch::AddSkirtQuad(FDemoMeshBuffers& Buffers, const FVector& BottomStart, const FVector& BottomEnd,
	const FVector& TopEnd, const FVector& TopStart, const FVector& Normal, const FLinearColor& Color)
{
	// Read before the append, so the six indices below count from this quad's own first corner.
	const int32 First = Buffers.Vertices.Num();
	Buffers.Vertices.Append({BottomStart, BottomEnd, TopEnd, TopStart});
	Buffers.Normals.Append({Normal, Normal, Normal, Normal});
	Buffers.UV0.Append({FVector2D(0.0, 0.0), FVector2D(1.0, 0.0), FVector2D(1.0, 1.0), FVector2D(0.0, 1.0)});
	Buffers.VertexColors.Append({Color, Color, Color, Color});
	Buffers.Triangles.Append({First, First + 2, First + 1, First, First + 3, First + 2});
}

// Adds the wet part of one triangle with vertices of its own, so each triangle is shaded flat and
// the buffers may already hold others.
void AQuillmoorPatch::AddDemoWaterTriangle(FDemoMeshBuffers& Buffers, const FDemoWaterSample& S0,
	const FDemoWaterSample& S1, const FDemoWaterSample& S2)
{
	const FDemoWetPolygon Polygon = ClipToWater(S0, S1, S2);
	if (Polygon.Num < 3)
	{
		return;
	}
	// Cut corners stay in the triangle's plane, so the whole triangle's normal suits them too.
	// With the corner order RefreshWater passes, it points up.
	const FVector Normal =
		((SamplePosition(S2) - SamplePosition(S0)) ^ (SamplePosition(S1) - SamplePosition(S0))).GetSafeNormal();
	const int32 First = Buffers.Vertices.Num();
	for (int32 Corner = 0; Corner < Polygon.Num; ++Corner)
	{
		AddWaterVertex(Buffers, Polygon.Corners[Corner], Normal);
		if (Corner >= 2)
		{
			// A fan around the first corner: four corners give 0, 1, 2 and 0, 2, 3.
			Buffers.Triangles.Append({First, First + Corner - 1, First + Corner});
		}
	}
}

void AQuillmoorPatch::UploadDemoSection(FDemoMeshBuffers& Buffers, UProceduralMeshComponent* Mesh, bool bCreateCollision)
{
	if (!Mesh)
	{
		return;
	}
	if (Buffers.Vertices.IsEmpty())
	{
		// Without this, the last surface would stay visible once all water is gone.
		Mesh->ClearAllMeshSections();
		return;
	}
	Mesh->CreateMeshSection_LinearColor(0, Buffers.Vertices, Buffers.Triangles, Buffers.Normals, Buffers.UV0,
		TArray<FVector2D>(), TArray<FVector2D>(), TArray<FVector2D>(), Buffers.VertexColors, TArray<FProcMeshTangent>(),
		bCreateCollision, false);
}

// Rebuilds the ground only; RefreshWater draws the water. The grid must go in first, since the
// triangles and the skirts both find its points by index from 0.
void AQuillmoorPatch::RebuildMeshes()
{
	if (!DemoModel)
	{
		return;
	}
	FDemoMeshBuffers Buffers;
	Buffers.Vertices.Reserve(GroundVertices);
	Buffers.Normals.Reserve(GroundVertices);
	Buffers.UV0.Reserve(GroundVertices);
	Buffers.VertexColors.Reserve(GroundVertices);
	Buffers.Triangles.Reserve(3 * GroundTriangles);

	AddGroundGrid(Buffers, *DemoModel);
	AddGroundTriangles(Buffers);
	AddGroundSkirts(Buffers);
	UploadDemoSection(Buffers, Ground, true);
}

// Adds points row by row, the order the index formulas rely on. Slopes are central differences;
// within half a cell of a border the clamped sampler makes the slope across it 0, even where a
// probe falls outside the model.
void AQuillmoorPatch::AddGroundGrid(FDemoMeshBuffers& Buffers, const FPatchModel& Model)
{
	for (int32 Row = 0; Row < GridRows; ++Row)
	{
		for (int32 Column = 0; Column < GridColumns; ++Column)
		{
			const double X = GridX(Column);
			const double Y = GridY(Row);
			const double H = SampleDemoBed(X, Y, Model);
			// Centimetre differences over 10 cm.
			const double GX = (100.0 * SampleDemoBed(X + SlopeProbe, Y, Model) - 100.0 * SampleDemoBed(X - SlopeProbe, Y, Model)) / 10.0;
			const double GY = (100.0 * SampleDemoBed(X, Y + SlopeProbe, Model) - 100.0 * SampleDemoBed(X, Y - SlopeProbe, Model)) / 10.0;
			// Level ground starts at 0.2, a slope of 0.5 gives 0.53, and from about 1.21 the steep
			// colour holds fully.
			const float Steepness = static_cast<float>(FMath::Clamp(0.66 * FMath::Sqrt(GX * GX + GY * GY) + 0.2, 0.0, 1.0));
			Buffers.Normals.Add(FVector(-GX, -GY, 1.0).GetSafeNormal());
			Buffers.UV0.Add(FVector2D(X, Y));
			Buffers.VertexColors.Add(GroundColor(Steepness));
			Buffers.Vertices.Add(FVector(100.0 * X, 100.0 * Y, 100.0 * H));
		}
	}
}

void AQuillmoorPatch::AddGroundSkirts(FDemoMeshBuffers& Buffers)
{
	const FLinearColor SkirtColor(0.315f, 0.203f, 0.105f, 0.7f);
	// Copies: the grid vertices live in the array the quads append to.
	auto AddSkirt = [&Buffers, &SkirtColor](int32 StartRow, int32 StartColumn, int32 EndRow, int32 EndColumn) {
		const FVector TopStart = Buffers.Vertices[StartRow * GridColumns + StartColumn];
		const FVector TopEnd = Buffers.Vertices[EndRow * GridColumns + EndColumn];
		const FVector BottomStart(TopStart.X, TopStart.Y, SkirtBottomZ);
		const FVector BottomEnd(TopEnd.X, TopEnd.Y, SkirtBottomZ);
		// The cross product with straight up drops the height difference, so the normal is level
		// even along a sloping rim.
		const FVector Normal = ((TopEnd - TopStart) ^ FVector(0.0, 0.0, 1.0)).GetSafeNormal();
		AddSkirtQuad(Buffers, BottomStart, BottomEnd, TopEnd, TopStart, Normal, SkirtColor);
	};
	const int32 NorthRow = GridRows - 1;
	const int32 EastColumn = GridColumns - 1;
	for (int32 Column = 1; Column < GridColumns; ++Column)
	{
		// Start and end run around the rim in one sense, which turns the normals outward: row 0
		// walks towards +X and faces -Y, while the opposite side walks back and faces +Y. Swapping
		// a pair would turn its wall inward.
		AddSkirt(0, Column - 1, 0, Column);
		AddSkirt(NorthRow, Column, NorthRow, Column - 1);
	}
	for (int32 Row = 0; Row < GridRows - 1; ++Row)
	{
		AddSkirt(Row, EastColumn, Row + 1, EastColumn);
		AddSkirt(Row + 1, 0, Row, 0);
	}
}

// Marks the moving cells, samples the surface at the grid points, then clips each grid triangle to
// its wet part. The marks come first because they decide whether a thin film counts as water.
void AQuillmoorPatch::RefreshWater()
{
	if (!DemoModel)
	{
		return;
	}
	const FPatchModel& Model = *DemoModel;

	// Only the last step of the last slice marks cells as moving.
	TArray<bool> MovingCells;
	MovingCells.Init(false, Model.Width * Model.Height);
	for (const FPatchTransfer& Transfer : Model.Transfers)
	{
		if (Transfer.Volume < MovingVolume)
		{
			continue;
		}
		for (const int32 Cell : {Transfer.From, Transfer.To})
		{
			// Transfer ends outside the model are skipped; the other end still counts.
			if (MovingCells.IsValidIndex(Cell))
			{
				MovingCells[Cell] = true;
			}
		}
	}

	// Inner points serve six triangles, so sampling once per point takes 2257 samples rather than
	// 12960.
	TArray<FDemoWaterSample> Samples;
	Samples.Reserve(GridPoints);
	for (int32 Row = 0; Row < GridRows; ++Row)
	{
		for (int32 Column = 0; Column < GridColumns; ++Column)
		{
			Samples.Add(SampleDemoWater(Model, MovingCells, GridX(Column), GridY(Row)));
		}
	}

	FDemoMeshBuffers Buffers;
	for (int32 Row = 0; Row < GridRows - 1; ++Row)
	{
		for (int32 Column = 0; Column < GridColumns - 1; ++Column)
		{
			const int32 A = Row * GridColumns + Column;
			// Splits the cell along the same diagonal as AddGroundTriangles, so water and ground
			// bend along the same lines.
			AddDemoWaterTriangle(Buffers, Samples[A], Samples[A + GridColumns + 1], Samples[A + 1]);
			AddDemoWaterTriangle(Buffers, Samples[A], Samples[A + GridColumns], Samples[A + GridColumns + 1]);
		}
	}
	UploadDemoSection(Buffers, Water, false);
}
