#include "MeshSectionBuffers.h"
#include "NativeRiverReach.h"
#include "ProceduralMeshComponent.h"
#include "ReachGrid.h"

namespace
{
	/** Every third grid vertex of a tile, both ways. */
	constexpr int32 CasterStride = 3;
	constexpr int32 CasterVertices = ReachTileCells / CasterStride + 1;
	/** How far a caster lies below the ground, cm. */
	constexpr double CasterDropCm = 8.0;
	/** Caster heights a triangle's corners must all exceed: ground above 808 cm. */
	constexpr double CasterMinZ = 800.0;

	/** A caster's grid of vertices, corner (a, b) at index 43 b + a, and the triangles that lie on ridges. */
	void AddCasterTriangles(FMeshSectionBuffers& Buffers)
	{
		const auto High = [&Buffers](int32 N) { return Buffers.Vertices[N].Z > CasterMinZ; };
		for (int32 B = 1; B < CasterVertices; ++B)
		{
			for (int32 A = 1; A < CasterVertices; ++A)
			{
				const int32 N = CasterVertices * B + A;
				if (High(N - CasterVertices) && High(N - CasterVertices - 1) && High(N))
				{
					Buffers.Triangles.Append({N - CasterVertices - 1, N, N - CasterVertices});
				}
				if (High(N - 1) && High(N - CasterVertices - 1) && High(N))
				{
					Buffers.Triangles.Append({N - CasterVertices - 1, N - 1, N});
				}
			}
		}
	}

	/** Never seen and never hit: only its shadow shows, and only when the sky says so. */
	UProceduralMeshComponent* MakeCaster(AActor& Reach, bool bCastShadow)
	{
		UProceduralMeshComponent* Caster = NewObject<UProceduralMeshComponent>(&Reach);
		Reach.AddInstanceComponent(Caster);
		Caster->SetupAttachment(Reach.GetRootComponent());
		Caster->SetCollisionEnabled(ECollisionEnabled::NoCollision);
		Caster->SetAffectDistanceFieldLighting(false);
		Caster->bCastHiddenShadow = true;
		Caster->bCastShadowAsTwoSided = true;
		Caster->SetHiddenInGame(true, false);
		Caster->SetCastShadow(bCastShadow);
		Caster->RegisterComponent();
		return Caster;
	}
}

void ANativeRiverReach::BuildRidgeShadowTile(TOptional<FIntPoint> OnlyTile)
{
	FMeshSectionBuffers Buffers;
	for (int32 Ty = 0; Ty < ReachTilesPerSide; ++Ty)
	{
		for (int32 Tx = 0; Tx < ReachTilesPerSide; ++Tx)
		{
			const FIntPoint Tile(Tx, Ty);
			if (OnlyTile.IsSet() && OnlyTile.GetValue() != Tile)
			{
				continue;
			}
			Buffers = FMeshSectionBuffers();
			for (int32 B = 0; B < CasterVertices; ++B)
			{
				for (int32 A = 0; A < CasterVertices; ++A)
				{
					const int32 X = Tx * ReachTileCells + CasterStride * A;
					const int32 Y = Ty * ReachTileCells + CasterStride * B;
					Buffers.Vertices.Add(
						FVector(ReachVertexWorldCm(X), ReachVertexWorldCm(Y), VertexHeight(X, Y) - CasterDropCm));
					Buffers.Normals.Add(FVector(0.0, 0.0, 1.0));
					Buffers.UV0.Add(FVector2D(0.0, 0.0));
					Buffers.VertexColors.Add(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
				}
			}
			AddCasterTriangles(Buffers);

			// A caster whose ridge was dug away stays, empty; ground without ridges gets none.
			if (TObjectPtr<UProceduralMeshComponent>* Existing = RidgeShadowCasters.Find(Tile))
			{
				UploadMeshSection(Buffers, *Existing, 0, false);
			}
			else if (!Buffers.Triangles.IsEmpty())
			{
				UProceduralMeshComponent* Caster = MakeCaster(*this, bRidgeCastersVisible);
				UploadMeshSection(Buffers, Caster, 0, false);
				RidgeShadowCasters.Add(Tile, Caster);
			}
		}
	}
}
