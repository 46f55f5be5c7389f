/*
 * Builds landscape tiles from plain height arrays. SpawnLandscapeGrid spawns a proxy, stores the
 * tile layout on it, samples the height function into one description per tile and hands each to
 * AddLandscapeComponent. That function reads the layout back from the proxy, so the proxy's sizes
 * must be set before the first tile is added.
 */
#include "LandscapeGridBuilder.h"

#include "Engine/World.h"
#include "Landscape.h"
#include "LandscapeComponent.h"
#include "LandscapeHeightfieldCollisionComponent.h"

ULandscapeComponent* AddLandscapeComponent(ALandscapeProxy* Proxy, const FLandscapeComponentDesc& Desc)
{
	const int32 Quads = Proxy ? Proxy->ComponentSizeQuads : 0;
	// A null proxy counts as zero quads, so this one test also covers it. With 126 quads a side
	// the array must hold 127 * 127 = 16129 heights.
	if (Quads <= 0 || Desc.Heights.Num() != (Quads + 1) * (Quads + 1))
	{
		return nullptr;
	}
	USceneComponent* Root = Proxy->GetRootComponent();
	// Divided rather than multiplied by the reciprocal scale, so a component on
	// the grid of quads lands exactly on it.
	const FTransform& RootTransform = Root->GetComponentTransform();
	// Attached locations are in the root's scaled space. With the root at X -37800 and scale 75, a
	// tile at X -28350 gets 9450 / 75 = 126, its first grid column.
	const FVector Relative = (Desc.Location - RootTransform.GetLocation()) / RootTransform.GetScale3D();
	ULandscapeComponent* Component = NewObject<ULandscapeComponent>(Proxy, Desc.Name);
	Component->ComponentSizeQuads = Quads;
	Component->SubsectionSizeQuads = Proxy->SubsectionSizeQuads;
	Component->NumSubsections = Proxy->NumSubsections;
	Component->SectionBaseX = Desc.SectionBaseX;
	Component->SectionBaseY = Desc.SectionBaseY;
	Component->Heights = Desc.Heights;
	Component->LayerWeights = Desc.LayerWeights;
	Component->NumLayers = Desc.NumLayers;
	Component->SetupAttachment(Root);
	Component->SetRelativeLocation(Relative);

	ULandscapeHeightfieldCollisionComponent* Collision =
		NewObject<ULandscapeHeightfieldCollisionComponent>(Proxy, Desc.CollisionName);
	Collision->SectionBaseX = Desc.SectionBaseX;
	Collision->SectionBaseY = Desc.SectionBaseY;
	Collision->RenderComponent = Component;
	Collision->SetupAttachment(Root);
	Collision->SetRelativeLocation(Relative);
	Collision->SetHeights(Quads, Desc.Heights);
	Collision->SetCollisionProfileName(Desc.CollisionProfileName);
	// Applied after the profile so that the description's own enabled state has the last word.
	Collision->SetCollisionEnabled(Desc.CollisionEnabled);
	Component->SetCollisionComponent(Collision);

	// Appended as a pair, so a tile and its collision share an index as long as both lists started
	// out equally long.
	Proxy->LandscapeComponents.Add(Component);
	Proxy->CollisionComponents.Add(Collision);
	Component->RegisterComponent();
	Collision->RegisterComponent();
	return Component;
}

ALandscapeProxy* SpawnLandscapeGrid(UWorld* World, const FLandscapeGridDesc& Desc)
{
	if (!World || Desc.ComponentSizeQuads <= 0 || Desc.ComponentsX <= 0 || Desc.ComponentsY <= 0)
	{
		return nullptr;
	}
	FActorSpawnParameters Params;
	Params.Name = Desc.Name;
	const FTransform Transform(FQuat::Identity, Desc.Location, Desc.Scale);
	ALandscapeProxy* Proxy =
		World->SpawnActor<ALandscapeProxy>(Desc.ProxyClass ? Desc.ProxyClass : ALandscape::StaticClass(), Transform, Params);
	if (!Proxy)
	{
		return nullptr;
	}
	const int32 Quads = Desc.ComponentSizeQuads;
	Proxy->ComponentSizeQuads = Quads;
	// An even size is split into two subsections a side, an odd one stays whole: 126 gives 2 of
	// 63, while 63 gives 1 of 63.
	Proxy->SubsectionSizeQuads = Quads % 2 == 0 ? Quads / 2 : Quads;
	Proxy->NumSubsections = Quads % 2 == 0 ? 2 : 1;
	for (int32 TileY = 0; TileY < Desc.ComponentsY; ++TileY)
	{
		for (int32 TileX = 0; TileX < Desc.ComponentsX; ++TileX)
		{
			FLandscapeComponentDesc Component;
			Component.Name = FName(*FString::Printf(TEXT("LandscapeComponent_%d_%d"), TileX, TileY));
			Component.CollisionName = FName(*FString::Printf(TEXT("CollisionComponent_%d_%d"), TileX, TileY));
			Component.SectionBaseX = TileX * Quads;
			Component.SectionBaseY = TileY * Quads;
			Component.Location = Desc.Location +
				FVector(Desc.Scale.X * Component.SectionBaseX, Desc.Scale.Y * Component.SectionBaseY, 0.0);
			Component.Heights.SetNumUninitialized((Quads + 1) * (Quads + 1));
			for (int32 Row = 0; Row <= Quads; ++Row)
			{
				for (int32 Column = 0; Column <= Quads; ++Column)
				{
					// Both ends of the range are sampled, so neighbours repeat their shared edge:
					// column 126 of tile 0 and column 0 of tile 1 both ask for I = 126, which
					// leaves no seam.
					Component.Heights[Row * (Quads + 1) + Column] =
						Desc.HeightAt(Component.SectionBaseX + Column, Component.SectionBaseY + Row);
				}
			}
			AddLandscapeComponent(Proxy, Component);
		}
	}
	return Proxy;
}
