#include "CollisionQueryParams.h"
#include "CommandLineSwitch.h"
#include "Components/BoxComponent.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "LandscapeComponent.h"
#include "LandscapeHeightfieldCollisionComponent.h"
#include "MeshSectionBuffers.h"
#include "NativeRiverReach.h"
#include "ProceduralMeshComponent.h"
#include "ReachGrid.h"

namespace
{
	constexpr int32 TileVertexCount = ReachTileVertices * ReachTileVertices;
	/** Border vertices are sampled this far inside the grid, so their traces land on it. */
	constexpr double GridEdgeSampleCm = 37799.99;
	/** Twice the vertex spacing: the run of a central difference. */
	constexpr double NormalRunCm = 150.0;
	constexpr double TileUVPerVertex = 0.08;

	/** The slope tint of ground without weights: s = 0 is flat, 1 is vertical. */
	FLinearColor SlopeTint(double Slope)
	{
		return FLinearColor(static_cast<float>(0.27 + 0.09 * Slope), static_cast<float>(0.31 - 0.06 * Slope),
			static_cast<float>(0.18 - 0.02 * Slope), 1.0f);
	}

	/** Ground samples see through the reach's pieces: their collision boxes and mitred walls. */
	FCollisionQueryParams EditSampleParams(const AActor& Reach, const TMap<FBarrierKey, FBarrierPiece>& Pieces)
	{
		static const FName EditSampleTag(TEXT("MapEditSample"));
		FCollisionQueryParams Params(EditSampleTag, true);
		TArray<UBoxComponent*> Boxes;
		Reach.GetComponents(Boxes);
		for (UBoxComponent* Box : Boxes)
		{
			Params.AddIgnoredComponent(Box);
		}
		for (const TPair<FBarrierKey, FBarrierPiece>& Entry : Pieces)
		{
			if (UProceduralMeshComponent* Mitred = Entry.Value.MitredMesh.Get())
			{
				Params.AddIgnoredComponent(Mitred);
			}
		}
		return Params;
	}

	/** A tile's own terrain mesh, still without a section. */
	UProceduralMeshComponent* MakeEditTileMesh(AActor& Reach, UMaterialInterface* Material)
	{
		UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>(&Reach);
		Reach.AddInstanceComponent(Mesh);
		Mesh->SetupAttachment(Reach.GetRootComponent());
		Mesh->SetCollisionProfileName(TEXT("BlockAll"));
		Mesh->bUseComplexAsSimpleCollision = true;
		Mesh->bCastShadowAsTwoSided = true;
		Mesh->RegisterComponent();
		Mesh->SetMaterial(0, Material);
		return Mesh;
	}

	/** The tile's vertex heights, base plus edit offset, tile-local vertex (c, r) at r * 127 + c. */
	void GatherTileHeights(
		const FEditTile& Record, const TMap<FIntPoint, double>& HeightEdits, FIntPoint Tile, TArray<double>& OutHeights)
	{
		OutHeights.SetNumUninitialized(TileVertexCount);
		for (int32 R = 0; R < ReachTileVertices; ++R)
		{
			for (int32 C = 0; C < ReachTileVertices; ++C)
			{
				const int32 Index = R * ReachTileVertices + C;
				const double* Edit =
					HeightEdits.Find(FIntPoint(Tile.X * ReachTileCells + C, Tile.Y * ReachTileCells + R));
				OutHeights[Index] = Record.BaseHeights[Index] + (Edit ? *Edit : 0.0);
			}
		}
	}

	/** Two triangles per quad, split along the diagonal from its lower corner to its upper one. */
	void AddTileTriangles(TArray<int32>& Triangles)
	{
		Triangles.Reserve(ReachTileCells * ReachTileCells * 6);
		for (int32 R = 1; R < ReachTileVertices; ++R)
		{
			for (int32 C = 1; C < ReachTileVertices; ++C)
			{
				const int32 M = R * ReachTileVertices + C;
				Triangles.Append({M - 128, M, M - 127, M - 128, M - 1, M});
			}
		}
	}

	/** The ground weights of grid vertex (X, Y) as a colour. */
	FLinearColor WeightColor(const TArray<uint8>& WeightGrid, int32 X, int32 Y)
	{
		const int32 Index = (Y * ReachGridVertices + X) * 3;
		return FLinearColor(WeightGrid[Index] / 255.0f, WeightGrid[Index + 1] / 255.0f, WeightGrid[Index + 2] / 255.0f,
			1.0f);
	}
}

bool ANativeRiverReach::RebuildEditTile(FIntPoint Tile)
{
	// Without the world water this tile's ground is the native bed's own mesh.
	if (!WorldModel && Tile == NativeBedTile)
	{
		return true;
	}
	if (EditTiles.Contains(Tile))
	{
		return true;
	}
	const TWeakObjectPtr<ULandscapeComponent>* Found = LandscapeTiles.Find(Tile);
	ULandscapeComponent* Landscape = Found ? Found->Get() : nullptr;
	if (!Landscape || Landscape->ComponentSizeQuads != ReachTileCells || !Landscape->GetCollisionComponent())
	{
		return false;
	}
	FEditTile Record;
	Record.LandscapeComponent = Landscape;
	Record.CollisionComponent = Landscape->GetCollisionComponent();
	Record.SavedCollision = Record.CollisionComponent->GetCollisionEnabled();
	Record.BaseHeights.Reserve(TileVertexCount);

	const FCollisionQueryParams Params = EditSampleParams(*this, BarrierPieces);
	for (int32 R = 0; R < ReachTileVertices; ++R)
	{
		for (int32 C = 0; C < ReachTileVertices; ++C)
		{
			const int32 X = Tile.X * ReachTileCells + C;
			const int32 Y = Tile.Y * ReachTileCells + R;
			const double SampleX = FMath::Clamp(ReachVertexWorldCm(X), -GridEdgeSampleCm, GridEdgeSampleCm);
			const double SampleY = FMath::Clamp(ReachVertexWorldCm(Y), -GridEdgeSampleCm, GridEdgeSampleCm);
			FHitResult Hit;
			if (!TraceGroundAt(SampleX, SampleY, Hit, Params) || !OwnsComponent(Hit.GetComponent()))
			{
				return false;
			}
			const double* Edit = HeightEdits.Find(FIntPoint(X, Y));
			Record.BaseHeights.Add(Hit.ImpactPoint.Z - (Edit ? *Edit : 0.0));
		}
	}

	Record.Mesh = MakeEditTileMesh(*this, EditTileMaterial ? EditTileMaterial.Get() : Ground->GetMaterial(0));
	EditTiles.Add(Tile, MoveTemp(Record));
	return true;
}

void ANativeRiverReach::BuildTerrainTile(FIntPoint Tile)
{
	const FEditTile* Record = EditTiles.Find(Tile);
	UProceduralMeshComponent* Mesh = Record ? Record->Mesh.Get() : nullptr;
	if (!Mesh)
	{
		return;
	}
	FMeshSectionBuffers Buffers;
	Buffers.Vertices.Reserve(TileVertexCount);
	Buffers.Normals.Reserve(TileVertexCount);
	Buffers.UV0.Reserve(TileVertexCount);
	Buffers.VertexColors.Reserve(TileVertexCount);

	// Heights first, so each normal reads its neighbours without a map lookup.
	TArray<double> Heights;
	GatherTileHeights(*Record, HeightEdits, Tile, Heights);
	// An edge vertex takes its own height for the missing neighbour, over the same run.
	const auto HeightAt = [&Heights](int32 C, int32 R)
	{
		return Heights[FMath::Clamp(R, 0, ReachTileVertices - 1) * ReachTileVertices
			+ FMath::Clamp(C, 0, ReachTileVertices - 1)];
	};
	// Baselines exist exactly when the paddies were carved.
	const bool bPaddiesCarved = !HeightBaselines.IsEmpty();
	for (int32 R = 0; R < ReachTileVertices; ++R)
	{
		for (int32 C = 0; C < ReachTileVertices; ++C)
		{
			const int32 X = Tile.X * ReachTileCells + C;
			const int32 Y = Tile.Y * ReachTileCells + R;
			const FVector Normal =
				FVector(HeightAt(C - 1, R) - HeightAt(C + 1, R), HeightAt(C, R - 1) - HeightAt(C, R + 1), NormalRunCm)
					.GetSafeNormal();
			if (!EditTileMaterial)
			{
				Buffers.VertexColors.Add(SlopeTint(1.0 - Normal.Z));
			}
			else if (bPaddiesCarved)
			{
				Buffers.VertexColors.Add(PaddyTileColour(WeightColor(WeightGrid, X, Y), X, Y));
			}
			else
			{
				Buffers.VertexColors.Add(WeightColor(WeightGrid, X, Y));
			}
			Buffers.Normals.Add(Normal);
			Buffers.UV0.Add(FVector2D(C * TileUVPerVertex, R * TileUVPerVertex));
			Buffers.Vertices.Add(FVector(ReachVertexWorldCm(X), ReachVertexWorldCm(Y), HeightAt(C, R)));
		}
	}

	const bool bHadSection = Mesh->GetProcMeshSection(0) != nullptr;
	if (bHadSection && !HasCommandLineSwitch(TEXT("WorldWaterRecook")))
	{
		// The one upload that converts to sRGB, and only for the slope tint.
		static const TArray<FVector2D> NoUVs;
		Mesh->UpdateMeshSection_LinearColor(0, Buffers.Vertices, Buffers.Normals, Buffers.UV0, NoUVs, NoUVs, NoUVs,
			Buffers.VertexColors, TArray<FProcMeshTangent>(), !EditTileMaterial);
		return;
	}
	AddTileTriangles(Buffers.Triangles);
	UploadMeshSection(Buffers, Mesh, 0, true);
	if (!bHadSection)
	{
		// The tile's own mesh now stands in for the level's landscape component.
		if (ULandscapeHeightfieldCollisionComponent* Collision = Record->CollisionComponent.Get())
		{
			Collision->SetCollisionEnabled(ECollisionEnabled::NoCollision);
		}
		if (ULandscapeComponent* Landscape = Record->LandscapeComponent.Get())
		{
			Landscape->SetVisibility(false, false);
		}
	}
}
