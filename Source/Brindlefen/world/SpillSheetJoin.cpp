#include "MeshSectionBuffers.h"
#include "NativeRiverReach.h"
#include "SpillSheet.h"

namespace
{
	/** Rows of a sheet: -1 over the upstream crest, 0 the downstream crest, 6 the landing. */
	constexpr int32 FirstRow = -1;
	constexpr int32 LastRow = 6;
	constexpr double MetresPerCm = 0.01;
	/** Sheets join when their fall directions agree to within about a degree, ... */
	constexpr double MinJoinFacing = 0.99985;
	/** ... their crests to 0.15 cm in height, and their corners to 0.15 cm apart (squared). */
	constexpr double MaxJoinTopCm = 0.15;
	constexpr double MaxJoinGapSquared = 0.0225;
	/** The crest rows keep this margin of U at the chain's two ends, narrowing to none at the landing. */
	constexpr double ChainMarginU = 0.06;
	/** Normals shorter than this, squared (1e-8 in single precision), have no direction. */
	constexpr double MinNormalSquared = static_cast<double>(1e-8f);

	int32 SheetVertex(const FSpillSheet& Sheet, int32 Row, int32 Side)
	{
		return Sheet.FirstVertex + 2 * (Row + 1) + Side;
	}

	/** The start side lies further along the crest direction T = (-N.y, N.x); a chain runs against T. */
	int32 StartSide(const FSpillSheet& Sheet)
	{
		return Sheet.bFlipped ? 1 : 0;
	}

	int32 EndSide(const FSpillSheet& Sheet)
	{
		return Sheet.bFlipped ? 0 : 1;
	}

	FIntPoint JoinGridCell(const FVector& P)
	{
		return FIntPoint(FMath::FloorToInt32(P.X), FMath::FloorToInt32(P.Y));
	}

	/** UV1 of every sheet on its own: along the crest in metres, and down each side from the downstream crest. */
	void WriteSheetArcCoordinates(FMeshSectionBuffers& Buffers, const TArray<FSpillSheet>& Sheets)
	{
		const TArray<FVector>& P = Buffers.Vertices;
		Buffers.UV1.SetNum(P.Num());
		for (const FSpillSheet& Sheet : Sheets)
		{
			const FVector& N = Sheet.Normal;
			for (int32 Side = 0; Side < 2; ++Side)
			{
				const FVector& Crest = P[SheetVertex(Sheet, 0, Side)];
				const double Along = (N.X * Crest.Y - N.Y * Crest.X) * MetresPerCm;
				const int32 Upstream = SheetVertex(Sheet, FirstRow, Side);
				Buffers.UV1[Upstream] = FVector2D(Along, -MetresPerCm * FVector::Dist(Crest, P[Upstream]));
				double Arc = 0.0;
				Buffers.UV1[SheetVertex(Sheet, 0, Side)] = FVector2D(Along, Arc);
				for (int32 Row = 1; Row <= LastRow; ++Row)
				{
					const int32 Here = SheetVertex(Sheet, Row, Side);
					Arc = Arc + MetresPerCm * FVector::Dist(P[Here], P[SheetVertex(Sheet, Row - 1, Side)]);
					Buffers.UV1[Here] = FVector2D(Along, Arc);
				}
			}
		}
	}

	/** Whether wall sheet J continues wall sheet I end to start. */
	bool DoSheetsJoin(const FMeshSectionBuffers& Buffers, const FSpillSheet& I, const FSpillSheet& J)
	{
		if ((I.Normal | J.Normal) < MinJoinFacing || FMath::Abs(I.TopCm - J.TopCm) > MaxJoinTopCm)
		{
			return false;
		}
		for (const int32 Row : {0, FirstRow})
		{
			const FVector& From = Buffers.Vertices[SheetVertex(I, Row, EndSide(I))];
			const FVector& To = Buffers.Vertices[SheetVertex(J, Row, StartSide(J))];
			if (FVector::DistSquared2D(From, To) > MaxJoinGapSquared)
			{
				return false;
			}
		}
		return true;
	}

	/**
	 * Links each wall sheet to the one whose start meets its end, through a grid of
	 * 1 cm cells of the start points; each sheet takes at most one of each.
	 */
	void LinkWallSheets(const FMeshSectionBuffers& Buffers, const TArray<FSpillSheet>& Sheets,
		TArray<int32>& Predecessor, TArray<int32>& Successor)
	{
		const int32 Count = Sheets.Num();
		Predecessor.Init(INDEX_NONE, Count);
		Successor.Init(INDEX_NONE, Count);
		// Each grid cell heads a list of the sheets filed there, the latest first.
		TMap<FIntPoint, int32> Filed;
		TArray<int32> FiledBefore;
		FiledBefore.Init(INDEX_NONE, Count);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			const FSpillSheet& Sheet = Sheets[Index];
			if (!Sheet.bSluice)
			{
				int32& Head = Filed.FindOrAdd(
					JoinGridCell(Buffers.Vertices[SheetVertex(Sheet, 0, StartSide(Sheet))]), INDEX_NONE);
				FiledBefore[Index] = Head;
				Head = Index;
			}
		}
		for (int32 I = 0; I < Count; ++I)
		{
			const FSpillSheet& Sheet = Sheets[I];
			if (Sheet.bSluice)
			{
				continue;
			}
			const FIntPoint Cell = JoinGridCell(Buffers.Vertices[SheetVertex(Sheet, 0, EndSide(Sheet))]);
			for (int32 Dx = -1; Dx <= 1 && Successor[I] == INDEX_NONE; ++Dx)
			{
				for (int32 Dy = -1; Dy <= 1 && Successor[I] == INDEX_NONE; ++Dy)
				{
					const int32* Head = Filed.Find(FIntPoint(Cell.X + Dx, Cell.Y + Dy));
					for (int32 J = Head ? *Head : INDEX_NONE; J != INDEX_NONE; J = FiledBefore[J])
					{
						if (J != I && Predecessor[J] == INDEX_NONE && DoSheetsJoin(Buffers, Sheet, Sheets[J]))
						{
							Successor[I] = J;
							Predecessor[J] = I;
							break;
						}
					}
				}
			}
		}
	}

	/** Makes the end vertex of one sheet and the start vertex of the next one vertex. */
	void MergeJointVertices(FMeshSectionBuffers& Buffers, int32 A, int32 B)
	{
		const FVector Position = (Buffers.Vertices[A] + Buffers.Vertices[B]) * 0.5;
		const FVector Normal = (Buffers.Normals[A] + Buffers.Normals[B]).GetSafeNormal(MinNormalSquared);
		const FLinearColor& CA = Buffers.VertexColors[A];
		const FLinearColor& CB = Buffers.VertexColors[B];
		const FLinearColor Colour(
			(CA.R + CB.R) * 0.5f, (CA.G + CB.G) * 0.5f, (CA.B + CB.B) * 0.5f, (CA.A + CB.A) * 0.5f);
		for (const int32 Index : {A, B})
		{
			Buffers.Vertices[Index] = Position;
			Buffers.Normals[Index] = Normal;
			Buffers.VertexColors[Index] = Colour;
		}
	}

	/**
	 * One chain from its head: texture coordinates running on across its sheets,
	 * its joints merged and one sheet strength for all of it, each weighted by
	 * crest length.
	 */
	void BlendSheetChain(FMeshSectionBuffers& Buffers, const TArray<FSpillSheet>& Sheets,
		const TArray<int32>& Successor, int32 Head)
	{
		constexpr int32 RowCount = LastRow - FirstRow + 1;
		double Total = 0.0;
		double GreenSum = 0.0;
		double ArcSums[RowCount] = {};
		for (int32 S = Head; S != INDEX_NONE; S = Successor[S])
		{
			const FSpillSheet& Sheet = Sheets[S];
			const double L = Sheet.CrestLength;
			Total += L;
			const double StartGreen = Buffers.VertexColors[SheetVertex(Sheet, 0, StartSide(Sheet))].G;
			const double EndGreen = Buffers.VertexColors[SheetVertex(Sheet, 0, EndSide(Sheet))].G;
			GreenSum += L * (StartGreen + EndGreen) / 2.0;
			for (int32 Row = FirstRow; Row <= LastRow; ++Row)
			{
				ArcSums[Row - FirstRow] += L
					* (Buffers.UV1[SheetVertex(Sheet, Row, StartSide(Sheet))].Y
						+ Buffers.UV1[SheetVertex(Sheet, Row, EndSide(Sheet))].Y)
					/ 2.0;
			}
		}
		if (!(Total > 1e-8))
		{
			return;
		}
		const float Green = static_cast<float>(GreenSum / Total);

		double Before = 0.0;
		for (int32 S = Head; S != INDEX_NONE; S = Successor[S])
		{
			const FSpillSheet& Sheet = Sheets[S];
			const double L = Sheet.CrestLength;
			for (int32 Row = FirstRow; Row <= LastRow; ++Row)
			{
				const double Arc = ArcSums[Row - FirstRow] / Total;
				const double Margin = (1.0 - FMath::Max(static_cast<double>(Row) / LastRow, 0.0)) * ChainMarginU;
				const int32 Start = SheetVertex(Sheet, Row, StartSide(Sheet));
				const int32 End = SheetVertex(Sheet, Row, EndSide(Sheet));
				Buffers.UV0[Start].X = (1.0 - 2.0 * Margin) * Before / Total + Margin;
				Buffers.UV1[Start] = FVector2D(Before * MetresPerCm, Arc);
				Buffers.UV0[End].X = (1.0 - 2.0 * Margin) * (Before + L) / Total + Margin;
				Buffers.UV1[End] = FVector2D(L * MetresPerCm + Before * MetresPerCm, Arc);
				if (Successor[S] != INDEX_NONE)
				{
					const FSpillSheet& Next = Sheets[Successor[S]];
					MergeJointVertices(Buffers, End, SheetVertex(Next, Row, StartSide(Next)));
				}
			}
			Before += L;
		}
		for (int32 S = Head; S != INDEX_NONE; S = Successor[S])
		{
			for (int32 Vertex = Sheets[S].FirstVertex; Vertex < Sheets[S].FirstVertex + 16; ++Vertex)
			{
				Buffers.VertexColors[Vertex].G = Green;
			}
		}
	}
}

void ANativeRiverReach::JoinSpillSheets(FMeshSectionBuffers& SheetBuffers, const TArray<FSpillSheet>& SpillSheetList)
{
	WriteSheetArcCoordinates(SheetBuffers, SpillSheetList);
	if (SpillSheetList.Num() < 2)
	{
		return;
	}
	TArray<int32> Predecessor;
	TArray<int32> Successor;
	LinkWallSheets(SheetBuffers, SpillSheetList, Predecessor, Successor);
	for (int32 Head = 0; Head < SpillSheetList.Num(); ++Head)
	{
		// A closed ring has no head and keeps its sheets as they are.
		if (Predecessor[Head] == INDEX_NONE && Successor[Head] != INDEX_NONE)
		{
			BlendSheetChain(SheetBuffers, SpillSheetList, Successor, Head);
		}
	}
}
