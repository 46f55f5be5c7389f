/*
 * Finds a likely reason why the valley's world could not be set up and words it as one line.
 * DescribeValleySetUpFailure asks three checks in turn, landscape, stream mesh and height grid
 * file; each returns an empty string when its part fits, and the first other answer is reported.
 * The checks only read the loaded world and the file's type and size, so the contents of the
 * height grid are not examined.
 */
#include "ValleySetUpCheck.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "LandscapeComponent.h"
#include "LandscapeProxy.h"

#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

namespace
{
	// The valley: 8 x 8 landscape components of 126 quads of 75 cm, from -37800 cm.
	constexpr int32 TilesPerSide = 8;
	constexpr int32 ComponentQuads = 126;
	constexpr double QuadCm = 75.0;
	// Half of the side of 8 x 126 x 75 = 75600 cm, so the valley is centred on the world's origin.
	constexpr double ValleyOriginCm = -37800.0;
	const TCHAR* const StreamMeshName = TEXT("SM_FocalStream");
	const TCHAR* const HeightGridFile = TEXT("SourceArt/Transfer/HeightR2/Extracted/exports/Height_SouthFirst.r16");
	// 2,036,162 bytes. 1009 is 8 x 126 + 1, so it has to change together with the tile and quad
	// counts.
	constexpr int64 HeightGridBytes = 1009 * 1009 * 2;

	FString DescribeLandscape(const UWorld& World, const FString& LevelPath)
	{
		// Tiles holds the distinct grid places taken, Components counts every component; comparing
		// the two shows doubled or misplaced ones.
		std::set<std::pair<int64, int64>> Tiles;
		int32 Components = 0;
		for (TActorIterator<ALandscapeProxy> It(&World); It; ++It)
		{
			for (const ULandscapeComponent* Component : It->LandscapeComponents)
			{
				if (!Component)
				{
					continue;
				}
				if (Component->ComponentSizeQuads != ComponentQuads)
				{
					return FString::Printf(TEXT("the level '%s' has a landscape component of %d quads, not %d"),
						*LevelPath, Component->ComponentSizeQuads, ComponentQuads);
				}
				const FTransform& Transform = Component->GetComponentTransform();
				const double Scale = Transform.GetScale3D().X;
				// Written as a negated comparison so that a scale that is not a number fails too.
				if (!(FMath::Abs(Scale - QuadCm) <= 0.01))
				{
					return FString::Printf(TEXT("the level '%s' has a landscape component at scale %g, not %.0f"),
						*LevelPath, Scale, QuadCm);
				}
				const FVector Location = Transform.GetLocation();
				const double TileCm = ComponentQuads * QuadCm;
				// A tile is 126 x 75 = 9450 cm wide, so a component at X = -28350 gives 9450 /
				// 9450 = tile 1. Rounding accepts small offsets from the exact place.
				const double TileX = FMath::RoundToDouble((Location.X - ValleyOriginCm) / TileCm);
				const double TileY = FMath::RoundToDouble((Location.Y - ValleyOriginCm) / TileCm);
				// The range is tested on the doubles, so no value too large for an integer is
				// cast. A component outside the grid is still counted below, which makes the
				// totals differ.
				if (TileX >= 0.0 && TileX < TilesPerSide && TileY >= 0.0 && TileY < TilesPerSide)
				{
					Tiles.insert({static_cast<int64>(TileX), static_cast<int64>(TileY)});
				}
				++Components;
			}
		}
		// 64 components with two on one tile leave 63 entries in Tiles and fail, although the
		// message then says 64 found.
		if (Components != TilesPerSide * TilesPerSide || Tiles.size() != static_cast<size_t>(Components))
		{
			return FString::Printf(TEXT("the landscape of the level '%s' is not %d x %d components (%d found)"),
				*LevelPath, TilesPerSide, TilesPerSide, Components);
		}
		return FString();
	}

	FString DescribeStream(const UWorld& World, const FString& LevelPath)
	{
		int32 Shown = 0;
		for (TActorIterator<AStaticMeshActor> It(&World); It; ++It)
		{
			const UStaticMeshComponent* Component = It->GetStaticMeshComponent();
			const UStaticMesh* Mesh = Component ? Component->GetStaticMesh() : nullptr;
			// An actor without a component or mesh counts as 0; the name is compared without
			// regard to case.
			Shown += Mesh && Mesh->GetName().Equals(StreamMeshName, ESearchCase::IgnoreCase) ? 1 : 0;
		}
		// A missing stream and a doubled one both fail.
		if (Shown != 1)
		{
			return FString::Printf(TEXT("the level '%s' shows the stream mesh %s on %d actors, not on one"), *LevelPath,
				StreamMeshName, Shown);
		}
		return FString();
	}

	FString DescribeHeightGrid(const FString& ProjectDir)
	{
		const FString Path = ProjectDir + HeightGridFile;
		std::error_code Error;
		const std::filesystem::path File(*Path);
		// The error_code overloads report failure without throwing. A path that cannot be
		// examined, or that is a directory, is reported as missing.
		if (!std::filesystem::is_regular_file(File, Error))
		{
			return FString::Printf(TEXT("the height grid '%s' is missing"), *Path);
		}
		const std::uintmax_t Size = std::filesystem::file_size(File, Error);
		if (Error || Size != static_cast<std::uintmax_t>(HeightGridBytes))
		{
			// On an error file_size returns the largest value of its type, so the message shows 0
			// instead.
			return FString::Printf(TEXT("the height grid '%s' is %llu bytes, not %lld"), *Path,
				static_cast<unsigned long long>(Error ? 0 : Size), static_cast<long long>(HeightGridBytes));
		}
		return FString();
	}
}

FString DescribeValleySetUpFailure(const UWorld& World, const FString& ProjectDir, const FString& LevelPath)
{
	FString Cause = DescribeLandscape(World, LevelPath);
	// A later check runs only while no cause has been found, so the user sees the first one.
	Cause = Cause.IsEmpty() ? DescribeStream(World, LevelPath) : Cause;
	Cause = Cause.IsEmpty() ? DescribeHeightGrid(ProjectDir) : Cause;
	if (!Cause.IsEmpty())
	{
		return TEXT("the world could not be set up: ") + Cause;
	}
	// Reached when all three checks pass: the cause lies elsewhere, and only the project directory
	// can be named.
	return FString::Printf(TEXT("the world could not be set up from the project directory '%s'"), *ProjectDir);
}
