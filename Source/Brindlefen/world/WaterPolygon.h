#pragma once

#include "CoreMinimal.h"
#include "WaterVertex.h"

/** A water polygon, its vertices in order around it; fewer than 3 counts as empty. */
using FWaterPolygon = TArray<FWaterVertex, TInlineAllocator<12>>;

/** A list of water polygons, as the cuts produce them. */
using FWaterPolygonList = TArray<FWaterPolygon, TInlineAllocator<8>>;

/** The x and y of a polygon's vertices, in order. */
using FWaterOutline = TArray<FVector2D, TInlineAllocator<8>>;
