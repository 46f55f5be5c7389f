/*
 * Recognises meshes that are regular height grids and cuts them into chunks that can be drawn at
 * several coarser steps. DetectLattice finds the grid's size and spacing; with these
 * FLatticeLayout::Build lists each chunk's vertices as indices into the source and measures how
 * far each step strays from the full heights. BuildChunkIndices makes the triangles for a chunk
 * size, step and skirt mask, where skirts cover the cracks between neighbours drawn at different
 * steps. Build's vertex order and the arithmetic in FChunkIndexer describe one layout and must
 * change together.
 */
#include "LatticeMesh.h"

#include <algorithm>
#include <cmath>

// Expects vertices row by row with X rising along a row and Y from row to row. Out is written only
// on success, so a false leaves it as it was.
bool DetectLattice(const FRenderMeshData& Data, FLatticeShape& Out)
{
	const auto& P = Data.Positions;
	const size_t Count = P.size();
	if (Count < 4)
	{
		return false;
	}
	size_t Width = 1;
	// The first row ends where Y first changes: Y values 0, 0, 0, 5, 5, 5 give a width of 3.
	while (Width < Count && P[Width].Y == P[0].Y)
	{
		++Width;
	}
	// Turns away a single column, a single row and a last row that is not full.
	if (Width < 2 || Width == Count || Count % Width != 0)
	{
		return false;
	}
	const size_t Height = Count / Width;
	const float DX = P[1].X - P[0].X;
	const float DY = P[Width].Y - P[0].Y;
	// Written as negations so that a NaN spacing fails as well.
	if (!(DX > 0.f) || !(DY > 0.f))
	{
		return false;
	}
	const float Reach = std::fabs(P[0].X) + std::fabs(P[0].Y) + DX * float(Width) + DY * float(Count / Width);
	// The first part allows a thousandth of the spacing, the second the float rounding that grows
	// with distance from the origin. For 101 by 101 vertices, 100 apart from the origin, that is
	// 0.1 + 0.0202, about 0.12.
	const float Tolerance = 1e-3f * std::min(DX, DY) + 1e-6f * Reach;
	for (size_t Row = 0; Row < Height; ++Row)
	{
		const float Y = P[0].Y + DY * static_cast<float>(Row);
		for (size_t Column = 0; Column < Width; ++Column)
		{
			const FRenderVec3& V = P[Row * Width + Column];
			if (std::fabs(V.X - (P[0].X + DX * static_cast<float>(Column))) > Tolerance || std::fabs(V.Y - Y) > Tolerance)
			{
				return false;
			}
		}
	}
	const auto& I = Data.Indices;
	// Two triangles for each cell: 3 by 3 vertices make 4 cells and need 24 indices. A grid with
	// cells left out fails here.
	if (I.size() != 6 * (Width - 1) * (Height - 1))
	{
		return false;
	}
	for (size_t T = 0; T < I.size(); T += 3)
	{
		const std::uint32_t A = I[T], B = I[T + 1], C = I[T + 2];
		if (A >= Count || B >= Count || C >= Count || A == B || B == C || A == C)
		{
			return false;
		}
		const auto Col = [Width](std::uint32_t V) { return static_cast<int>(V % Width); };
		const auto Row = [Width](std::uint32_t V) { return static_cast<int>(V / Width); };
		// The corners may differ by at most one column and one row, which keeps each triangle
		// within a single cell.
		if (std::max({Col(A), Col(B), Col(C)}) - std::min({Col(A), Col(B), Col(C)}) > 1
			|| std::max({Row(A), Row(B), Row(C)}) - std::min({Row(A), Row(B), Row(C)}) > 1)
		{
			return false;
		}
	}
	Out.Width = static_cast<int>(Width);
	Out.Height = static_cast<int>(Height);
	Out.SpacingX = DX;
	Out.SpacingY = DY;
	return true;
}

namespace LatticeLod
{
// The grid itself, two skirt rows and two skirt columns: a 2 by 2 chunk has 9 + 6 + 6 = 21
// vertices.
int ChunkVertexCount(int QX, int QY)
{
	return (QX + 1) * (QY + 1) + 2 * (QX + 1) + 2 * (QY + 1);
}

namespace
{
/** Sample positions 0, Step, 2 Step, ... and always the last. */
void Samples(int Quads, int Step, std::vector<int>& Out)
{
	// Step must be at least 1 or the loop would not end. It need not divide Quads: 10 quads at
	// step 4 give 0, 4, 8, 10, so the last cell is narrower.
	Out.clear();
	for (int I = 0; I < Quads; I += Step)
	{
		Out.push_back(I);
	}
	Out.push_back(Quads);
}

// Numbers a chunk's vertices from 0: the grid row by row, then the low, high, left and right
// skirts. In a 2 by 2 chunk the grid is 0 to 8 and the skirts start at 9, 12, 15 and 18.
struct FChunkIndexer
{
	int QX;
	int QY;
	std::uint32_t Grid(int C, int R) const { return static_cast<std::uint32_t>(R * (QX + 1) + C); }
	std::uint32_t SkirtLowAt(int C) const { return static_cast<std::uint32_t>((QX + 1) * (QY + 1) + C); }
	std::uint32_t SkirtHighAt(int C) const { return SkirtLowAt(C) + static_cast<std::uint32_t>(QX + 1); }
	std::uint32_t SkirtLeftAt(int R) const { return SkirtLowAt(0) + static_cast<std::uint32_t>(2 * (QX + 1) + R); }
	std::uint32_t SkirtRightAt(int R) const { return SkirtLeftAt(R) + static_cast<std::uint32_t>(QY + 1); }
};

/**
 * A skirt quad between two edge vertices and their dropped copies, wound to face
 * away from the chunk: Outward is the side (in grid units) it must face.
 */
void AddSkirtQuad(std::vector<std::uint32_t>& Out, std::uint32_t TopA, std::uint32_t TopB, std::uint32_t DownA, std::uint32_t DownB,
	float AX, float AY, float BX, float BY, float OutX, float OutY)
{
	// A front face's (V2 - V0) x (V1 - V0) points towards its viewer; for the
	// triangle A, B, A' that is (B - A) turned a quarter clockwise seen from above.
	const float Along = (BX - AX) * OutY - (BY - AY) * OutX;
	// The low edge from (0, 0) to (1, 0) faces (0, -1) and gives -1, the first order; the high
	// edge faces (0, 1) and gives +1, the second.
	if (Along < 0.f)
	{
		Out.insert(Out.end(), {TopA, TopB, DownA, TopB, DownB, DownA});
	}
	else
	{
		Out.insert(Out.end(), {TopA, DownA, TopB, TopB, DownA, DownB});
	}
}
}

// Appends to Out, which lets the caller gather many patterns in one array. Coarser steps only skip
// vertices of the full grid, so one vertex buffer serves all steps.
void BuildChunkIndices(int QX, int QY, int Step, std::uint8_t Mask, std::vector<std::uint32_t>& Out)
{
	std::vector<int> Cols, Rows;
	Samples(QX, Step, Cols);
	Samples(QY, Step, Rows);
	const FChunkIndexer Ix{QX, QY};
	for (size_t R = 1; R < Rows.size(); ++R)
	{
		for (size_t C = 1; C < Cols.size(); ++C)
		{
			const std::uint32_t V00 = Ix.Grid(Cols[C - 1], Rows[R - 1]), V10 = Ix.Grid(Cols[C], Rows[R - 1]);
			const std::uint32_t V01 = Ix.Grid(Cols[C - 1], Rows[R]), V11 = Ix.Grid(Cols[C], Rows[R]);
			// Split along the diagonal from (c, r) to (c + 1, r + 1), as the engine's terrain is.
			Out.insert(Out.end(), {V00, V11, V10, V00, V01, V11});
		}
	}
	// The skirts use the same sampled columns as the surface, so their top edges meet it without
	// gaps.
	for (size_t C = 1; C < Cols.size(); ++C)
	{
		const int A = Cols[C - 1], B = Cols[C];
		if (Mask & SkirtLow)
		{
			AddSkirtQuad(Out, Ix.Grid(A, 0), Ix.Grid(B, 0), Ix.SkirtLowAt(A), Ix.SkirtLowAt(B), float(A), 0.f, float(B), 0.f, 0.f, -1.f);
		}
		if (Mask & SkirtHigh)
		{
			AddSkirtQuad(Out, Ix.Grid(A, QY), Ix.Grid(B, QY), Ix.SkirtHighAt(A), Ix.SkirtHighAt(B), float(A), float(QY), float(B), float(QY), 0.f, 1.f);
		}
	}
	for (size_t R = 1; R < Rows.size(); ++R)
	{
		const int A = Rows[R - 1], B = Rows[R];
		if (Mask & SkirtLeft)
		{
			AddSkirtQuad(Out, Ix.Grid(0, A), Ix.Grid(0, B), Ix.SkirtLeftAt(A), Ix.SkirtLeftAt(B), 0.f, float(A), 0.f, float(B), -1.f, 0.f);
		}
		if (Mask & SkirtRight)
		{
			AddSkirtQuad(Out, Ix.Grid(QX, A), Ix.Grid(QX, B), Ix.SkirtRightAt(A), Ix.SkirtRightAt(B), float(QX), float(A), float(QX), float(B), 1.f, 0.f);
		}
	}
}
}

namespace
{
/** Height of the step's surface at fine vertex (C, R) of the chunk, on the engine's diagonal split. */
float CoarseHeight(const std::vector<float>& H, int Stride, const std::vector<int>& Cols, const std::vector<int>& Rows, int C, int R)
{
	// The last sample is left out of the search so that a vertex on the far edge falls in the last
	// cell: with samples 0, 4, 8, column 8 gives index 2 and the cell from 4 to 8.
	const size_t CI = static_cast<size_t>(std::upper_bound(Cols.begin(), Cols.end() - 1, C) - Cols.begin());
	const size_t RI = static_cast<size_t>(std::upper_bound(Rows.begin(), Rows.end() - 1, R) - Rows.begin());
	const int C0 = Cols[std::max<size_t>(CI, 1) - 1], C1 = Cols[std::max<size_t>(CI, 1)];
	const int R0 = Rows[std::max<size_t>(RI, 1) - 1], R1 = Rows[std::max<size_t>(RI, 1)];
	// Samples rise strictly, so neither divisor is zero.
	const float FX = float(C - C0) / float(C1 - C0), FY = float(R - R0) / float(R1 - R0);
	const float H00 = H[R0 * Stride + C0], H10 = H[R0 * Stride + C1], H01 = H[R1 * Stride + C0], H11 = H[R1 * Stride + C1];
	// Picks the triangle by the side of the diagonal, matching the split in BuildChunkIndices.
	// With H00 = 0, H10 = 8, H11 = 4, FX = 0.5 and FY = 0.25 the height is 0 + 4 - 1 = 3.
	return FX >= FY ? H00 + (H10 - H00) * FX + (H11 - H10) * FY : H00 + (H01 - H00) * FY + (H11 - H01) * FX;
}

// Fills Chunk.Error with the largest height difference between the full grid and each step's
// surface. Chunk's position and quad counts must be set before the call.
void MeasureErrors(const FRenderMeshData& Data, const FLatticeShape& Shape, FLatticeChunk& Chunk)
{
	const int Stride = Chunk.QuadsX + 1;
	std::vector<float> H(static_cast<size_t>(Stride * (Chunk.QuadsY + 1)));
	const int C0 = Chunk.ChunkX * LatticeLod::ChunkQuads, R0 = Chunk.ChunkY * LatticeLod::ChunkQuads;
	for (int R = 0; R <= Chunk.QuadsY; ++R)
	{
		for (int C = 0; C <= Chunk.QuadsX; ++C)
		{
			H[R * Stride + C] = Data.Positions[static_cast<size_t>((R0 + R) * Shape.Width + C0 + C)].Z;
		}
	}
	std::vector<int> Cols, Rows;
	for (int S = 0; S < LatticeLod::StepCount; ++S)
	{
		const int Step = LatticeLod::Steps[S];
		Cols.clear();
		Rows.clear();
		for (int I = 0; I < Chunk.QuadsX; I += Step) Cols.push_back(I);
		Cols.push_back(Chunk.QuadsX);
		for (int I = 0; I < Chunk.QuadsY; I += Step) Rows.push_back(I);
		Rows.push_back(Chunk.QuadsY);
		// Starting from the step before keeps the errors from falling along the list, so the last
		// entry bounds them all; Build relies on that for the skirt's depth.
		float Worst = S > 0 ? Chunk.Error[S - 1] : 0.f;
		// A step of 1 uses every vertex and adds no error, so the comparison is skipped.
		for (int R = 0; R <= Chunk.QuadsY && Step > 1; ++R)
		{
			for (int C = 0; C <= Chunk.QuadsX; ++C)
			{
				Worst = std::max(Worst, std::fabs(H[R * Stride + C] - CoarseHeight(H, Stride, Cols, Rows, C, R)));
			}
		}
		Chunk.Error[S] = Worst;
	}
}
}

void FLatticeLayout::Build(const FRenderMeshData& Data, const FLatticeShape& Shape)
{
	using namespace LatticeLod;
	const int QuadsX = Shape.Width - 1, QuadsY = Shape.Height - 1;
	// Rounds up, so one quad beyond a multiple of ChunkQuads adds a chunk that is one quad wide.
	ChunksX = (QuadsX + ChunkQuads - 1) / ChunkQuads;
	ChunksY = (QuadsY + ChunkQuads - 1) / ChunkQuads;
	Chunks.clear();
	SourceVertex.clear();
	Drop.clear();
	for (int CY = 0; CY < ChunksY; ++CY)
	{
		for (int CX = 0; CX < ChunksX; ++CX)
		{
			FLatticeChunk Chunk;
			Chunk.ChunkX = CX;
			Chunk.ChunkY = CY;
			Chunk.QuadsX = std::min(ChunkQuads, QuadsX - CX * ChunkQuads);
			Chunk.QuadsY = std::min(ChunkQuads, QuadsY - CY * ChunkQuads);
			// Taken before any of this chunk's vertices are added, because pattern indices count
			// from here.
			Chunk.FirstVertex = static_cast<int>(SourceVertex.size());
			// Must run before the skirt's drop is worked out from the last error.
			MeasureErrors(Data, Shape, Chunk);
			// The skirt hangs below every step's worst error, and a little more.
			const float SkirtDrop = Chunk.Error[StepCount - 1] + 0.1f * std::min(Shape.SpacingX, Shape.SpacingY) + 1.f;
			const int C0 = CX * ChunkQuads, R0 = CY * ChunkQuads;
			const auto Source = [&](int C, int R) { return static_cast<std::uint32_t>((R0 + R) * Shape.Width + C0 + C); };
			const auto Add = [&](std::uint32_t V, float D)
			{
				SourceVertex.push_back(V);
				Drop.push_back(D);
			};
			// The order of these five groups is the one FChunkIndexer computes. Vertices on a
			// border are listed again in each chunk that touches it, so every chunk has its own
			// unbroken range.
			for (int R = 0; R <= Chunk.QuadsY; ++R)
				for (int C = 0; C <= Chunk.QuadsX; ++C) Add(Source(C, R), 0.f);
			// With a worst error of 20 and spacings of 100 the copies hang 20 + 10 + 1 = 31 below
			// the edge. A corner gets two copies, one for each side it belongs to.
			for (int C = 0; C <= Chunk.QuadsX; ++C) Add(Source(C, 0), SkirtDrop);
			for (int C = 0; C <= Chunk.QuadsX; ++C) Add(Source(C, Chunk.QuadsY), SkirtDrop);
			for (int R = 0; R <= Chunk.QuadsY; ++R) Add(Source(0, R), SkirtDrop);
			for (int R = 0; R <= Chunk.QuadsY; ++R) Add(Source(Chunk.QuadsX, R), SkirtDrop);
			Chunk.Min = {1e30f, 1e30f, 1e30f};
			Chunk.Max = {-1e30f, -1e30f, -1e30f};
			for (size_t V = static_cast<size_t>(Chunk.FirstVertex); V < SourceVertex.size(); ++V)
			{
				FRenderVec3 P = Data.Positions[SourceVertex[V]];
				// The box is measured with the drop applied, so culling by it does not lose a
				// skirt that is still in view.
				P.Z -= Drop[V];
				Chunk.Min = {std::min(Chunk.Min.X, P.X), std::min(Chunk.Min.Y, P.Y), std::min(Chunk.Min.Z, P.Z)};
				Chunk.Max = {std::max(Chunk.Max.X, P.X), std::max(Chunk.Max.Y, P.Y), std::max(Chunk.Max.Z, P.Z)};
			}
			Chunks.push_back(Chunk);
		}
	}
}
