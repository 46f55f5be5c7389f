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
int SampleQuads(int Quads, int Step)
{
	return (Quads + Step - 1) / Step;
}

namespace
{
struct FBlockIndexer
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

void BuildBlockIndices(int QX, int QY, std::uint8_t Mask, std::vector<std::uint32_t>& Out)
{
	const FBlockIndexer Ix{QX, QY};
	for (int R = 1; R <= QY; ++R)
	{
		for (int C = 1; C <= QX; ++C)
		{
			const std::uint32_t V00 = Ix.Grid(C - 1, R - 1), V10 = Ix.Grid(C, R - 1), V01 = Ix.Grid(C - 1, R), V11 = Ix.Grid(C, R);
			// Split along the diagonal from (c, r) to (c + 1, r + 1), as the engine's terrain is.
			Out.insert(Out.end(), {V00, V11, V10, V00, V01, V11});
		}
	}
	for (int C = 1; C <= QX; ++C)
	{
		const float A = float(C - 1), B = float(C);
		if (Mask & SkirtLow)
		{
			AddSkirtQuad(Out, Ix.Grid(C - 1, 0), Ix.Grid(C, 0), Ix.SkirtLowAt(C - 1), Ix.SkirtLowAt(C), A, 0.f, B, 0.f, 0.f, -1.f);
		}
		if (Mask & SkirtHigh)
		{
			AddSkirtQuad(Out, Ix.Grid(C - 1, QY), Ix.Grid(C, QY), Ix.SkirtHighAt(C - 1), Ix.SkirtHighAt(C), A, float(QY), B, float(QY), 0.f, 1.f);
		}
	}
	for (int R = 1; R <= QY; ++R)
	{
		const float A = float(R - 1), B = float(R);
		if (Mask & SkirtLeft)
		{
			AddSkirtQuad(Out, Ix.Grid(0, R - 1), Ix.Grid(0, R), Ix.SkirtLeftAt(R - 1), Ix.SkirtLeftAt(R), 0.f, A, 0.f, B, -1.f, 0.f);
		}
		if (Mask & SkirtRight)
		{
			AddSkirtQuad(Out, Ix.Grid(QX, R - 1), Ix.Grid(QX, R), Ix.SkirtRightAt(R - 1), Ix.SkirtRightAt(R), float(QX), A, float(QX), B, 1.f, 0.f);
		}
	}
}
}

namespace
{
/** The full lattice's heights, row-major. */
struct FFullHeights
{
	int Width = 0;
	int Height = 0;
	std::vector<float> Z;
	float At(int C, int R) const { return Z[static_cast<std::size_t>(R) * Width + C]; }
};

/**
 * One step's surface over the whole lattice: its samples (every Step-th column
 * and row, and always the last) and the height at each. Heights are the full
 * lattice's, lowered where a triangle of the step would rise above it; every
 * chunk reads the same heights, so chunks drawn at one step meet without cracks.
 */
class FStepSurface
{
public:
	void Build(const FFullHeights& Full, int Step);

	int Stride() const { return Step; }
	float At(int CI, int RI) const { return Z[static_cast<std::size_t>(RI) * Cols.size() + CI]; }
	int Column(int CI) const { return Cols[CI]; }
	int Row(int RI) const { return Rows[RI]; }
	/** Height at full lattice vertex (C, R). */
	float Interpolate(int C, int R) const;

private:
	/** Height at fractions (FX, FY) of cell (CI, RI), on the split along its diagonal from corner 00 to 11. */
	float InCell(int CI, int RI, float FX, float FY) const;
	void LowerUnderFull(const FFullHeights& Full);

	int Step = 1;
	std::vector<int> Cols;
	std::vector<int> Rows;
	std::vector<float> Z;
};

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

void FStepSurface::Build(const FFullHeights& Full, int InStep)
{
	Step = InStep;
	Samples(Full.Width - 1, Step, Cols);
	Samples(Full.Height - 1, Step, Rows);
	Z.resize(Cols.size() * Rows.size());
	for (std::size_t RI = 0; RI < Rows.size(); ++RI)
	{
		for (std::size_t CI = 0; CI < Cols.size(); ++CI)
		{
			Z[RI * Cols.size() + CI] = Full.At(Cols[CI], Rows[RI]);
		}
	}
	if (Step > 1)
	{
		LowerUnderFull(Full);
	}
}

float FStepSurface::InCell(int CI, int RI, float FX, float FY) const
{
	const float H00 = At(CI, RI), H10 = At(CI + 1, RI), H01 = At(CI, RI + 1), H11 = At(CI + 1, RI + 1);
	return FX >= FY ? H00 + (H10 - H00) * FX + (H11 - H10) * FY : H00 + (H01 - H00) * FY + (H11 - H01) * FX;
}

float FStepSurface::Interpolate(int C, int R) const
{
	const int CI = std::min(C / Step, static_cast<int>(Cols.size()) - 2);
	const int RI = std::min(R / Step, static_cast<int>(Rows.size()) - 2);
	const float FX = float(C - Cols[CI]) / float(Cols[CI + 1] - Cols[CI]);
	const float FY = float(R - Rows[RI]) / float(Rows[RI + 1] - Rows[RI]);
	return InCell(CI, RI, FX, FY);
}

void FStepSurface::LowerUnderFull(const FFullHeights& Full)
{
	const int NC = static_cast<int>(Cols.size()), NR = static_cast<int>(Rows.size());
	// How far each cell's triangles rise above the full lattice at its vertices:
	// [2 cell] the one with corners 00, 10, 11; [2 cell + 1] the one with 00, 01, 11.
	std::vector<float> Rise(static_cast<std::size_t>(2 * (NC - 1) * (NR - 1)), 0.f);
	for (int RI = 0; RI + 1 < NR; ++RI)
	{
		for (int CI = 0; CI + 1 < NC; ++CI)
		{
			float& Lower = Rise[2 * (RI * (NC - 1) + CI)];
			float& Upper = Rise[2 * (RI * (NC - 1) + CI) + 1];
			for (int R = Rows[RI]; R <= Rows[RI + 1]; ++R)
			{
				for (int C = Cols[CI]; C <= Cols[CI + 1]; ++C)
				{
					const float FX = float(C - Cols[CI]) / float(Cols[CI + 1] - Cols[CI]);
					const float FY = float(R - Rows[RI]) / float(Rows[RI + 1] - Rows[RI]);
					const float Over = InCell(CI, RI, FX, FY) - Full.At(C, R);
					Lower = FX >= FY ? std::max(Lower, Over) : Lower;
					Upper = FX <= FY ? std::max(Upper, Over) : Upper;
				}
			}
		}
	}
	// Each sample sinks by the most any of its triangles rises, so every triangle
	// sinks at least that far and no longer stands above the full lattice.
	const auto RiseOf = [&](int CI, int RI, int Triangle)
	{ return CI < 0 || RI < 0 || CI + 1 >= NC || RI + 1 >= NR ? 0.f : Rise[2 * (RI * (NC - 1) + CI) + Triangle]; };
	for (int RI = 0; RI < NR; ++RI)
	{
		for (int CI = 0; CI < NC; ++CI)
		{
			const float Sink = std::max({RiseOf(CI, RI, 0), RiseOf(CI, RI, 1), RiseOf(CI - 1, RI, 0), RiseOf(CI - 1, RI - 1, 0),
				RiseOf(CI - 1, RI - 1, 1), RiseOf(CI, RI - 1, 1)});
			Z[static_cast<std::size_t>(RI) * NC + CI] -= Sink;
		}
	}
}

void MeasureErrors(const FFullHeights& Full, const std::array<FStepSurface, LatticeLod::StepCount>& Surfaces, FLatticeChunk& Chunk)
{
	const int C0 = Chunk.ChunkX * LatticeLod::ChunkQuads, R0 = Chunk.ChunkY * LatticeLod::ChunkQuads;
	Chunk.Error[0] = 0.f;
	for (int S = 1; S < LatticeLod::StepCount; ++S)
	{
		float Worst = Chunk.Error[S - 1];
		for (int R = R0; R <= R0 + Chunk.QuadsY; ++R)
		{
			for (int C = C0; C <= C0 + Chunk.QuadsX; ++C)
			{
				Worst = std::max(Worst, std::fabs(Full.At(C, R) - Surfaces[S].Interpolate(C, R)));
			}
		}
		Chunk.Error[S] = Worst;
	}
}

/** How far a chunk's skirts hang: below its own and its neighbours' worst errors, which bound how far their edges part. */
float SkirtDrop(const FLatticeLayout& Layout, const FLatticeChunk& Chunk, float Spacing)
{
	float Worst = Chunk.Error.back();
	const int Neighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
	for (const auto& D : Neighbours)
	{
		const int X = Chunk.ChunkX + D[0], Y = Chunk.ChunkY + D[1];
		if (X >= 0 && Y >= 0 && X < Layout.ChunksX && Y < Layout.ChunksY)
		{
			Worst = std::max(Worst, Layout.Chunks[static_cast<std::size_t>(Y * Layout.ChunksX + X)].Error.back());
		}
	}
	return Worst + 0.1f * Spacing + 1.f;
}

/** Appends the chunk's block of one step: its samples, then the skirt copies of its four edges Drop lower. */
void AddBlock(const FStepSurface& Surface, const FLatticeChunk& Chunk, int Width, float Drop, FLatticeLayout& Layout)
{
	using namespace LatticeLod;
	const int Step = Surface.Stride();
	const int CI0 = Chunk.ChunkX * ChunkQuads / Step, RI0 = Chunk.ChunkY * ChunkQuads / Step;
	const int QX = SampleQuads(Chunk.QuadsX, Step), QY = SampleQuads(Chunk.QuadsY, Step);
	const auto Add = [&](int C, int R, float Down)
	{
		Layout.SourceVertex.push_back(static_cast<std::uint32_t>(Surface.Row(RI0 + R) * Width + Surface.Column(CI0 + C)));
		Layout.Z.push_back(Surface.At(CI0 + C, RI0 + R) - Down);
	};
	for (int R = 0; R <= QY; ++R)
		for (int C = 0; C <= QX; ++C) Add(C, R, 0.f);
	for (int C = 0; C <= QX; ++C) Add(C, 0, Drop);
	for (int C = 0; C <= QX; ++C) Add(C, QY, Drop);
	for (int R = 0; R <= QY; ++R) Add(0, R, Drop);
	for (int R = 0; R <= QY; ++R) Add(QX, R, Drop);
}
}

void FLatticeLayout::Build(const FRenderMeshData& Data, const FLatticeShape& Shape)
{
	using namespace LatticeLod;
	FFullHeights Full{Shape.Width, Shape.Height, {}};
	Full.Z.reserve(Data.Positions.size());
	for (const FRenderVec3& P : Data.Positions)
	{
		Full.Z.push_back(P.Z);
	}
	std::array<FStepSurface, StepCount> Surfaces;
	for (int S = 0; S < StepCount; ++S)
	{
		Surfaces[S].Build(Full, Steps[S]);
	}
	const int QuadsX = Shape.Width - 1, QuadsY = Shape.Height - 1;
	ChunksX = (QuadsX + ChunkQuads - 1) / ChunkQuads;
	ChunksY = (QuadsY + ChunkQuads - 1) / ChunkQuads;
	Chunks.clear();
	for (int CY = 0; CY < ChunksY; ++CY)
	{
		for (int CX = 0; CX < ChunksX; ++CX)
		{
			FLatticeChunk Chunk;
			Chunk.ChunkX = CX;
			Chunk.ChunkY = CY;
			Chunk.QuadsX = std::min(ChunkQuads, QuadsX - CX * ChunkQuads);
			Chunk.QuadsY = std::min(ChunkQuads, QuadsY - CY * ChunkQuads);
			MeasureErrors(Full, Surfaces, Chunk);
			Chunks.push_back(Chunk);
		}
	}
	SourceVertex.clear();
	Z.clear();
	for (FLatticeChunk& Chunk : Chunks)
	{
		const float Drop = SkirtDrop(*this, Chunk, std::min(Shape.SpacingX, Shape.SpacingY));
		const std::size_t First = SourceVertex.size();
		for (int S = 0; S < StepCount; ++S)
		{
			Chunk.FirstVertex[S] = static_cast<int>(SourceVertex.size());
			AddBlock(Surfaces[S], Chunk, Shape.Width, Drop, *this);
		}
		Chunk.Min = {1e30f, 1e30f, 1e30f};
		Chunk.Max = {-1e30f, -1e30f, -1e30f};
		for (std::size_t V = First; V < SourceVertex.size(); ++V)
		{
			const FRenderVec3 P{Data.Positions[SourceVertex[V]].X, Data.Positions[SourceVertex[V]].Y, Z[V]};
			Chunk.Min = {std::min(Chunk.Min.X, P.X), std::min(Chunk.Min.Y, P.Y), std::min(Chunk.Min.Z, P.Z)};
			Chunk.Max = {std::max(Chunk.Max.X, P.X), std::max(Chunk.Max.Y, P.Y), std::max(Chunk.Max.Z, P.Z)};
		}
	}
}
