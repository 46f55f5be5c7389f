// A small level and asset manifest written to a fresh directory, for the
// loader's and the program's tests; tests change the JSON before writing it.
#pragma once

#include "../ProgramRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace LaunchTest
{
	using FJson = nlohmann::json;

	// A directory of its own for the running test, emptied at each call.
	inline std::filesystem::path FreshDirectory()
	{
		return ProgramRun::ScratchDirectory("files");
	}

	inline void WriteText(const std::filesystem::path& Path, const std::string& Text)
	{
		std::ofstream(Path, std::ios::binary) << Text;
	}

	inline void WriteBytes(const std::filesystem::path& Path, const std::vector<uint8_t>& Bytes)
	{
		std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()),
			static_cast<std::streamsize>(Bytes.size()));
	}

	// Two landscape components of 2 x 2 quads of 100 cm side by side (one layer),
	// a cube, the sun, a sky light and an exposure volume.
	constexpr int Side = 3;

	// Stored value of local vertex (c, r) of component k: 100 cm per step in c + 3 r + 9 k.
	inline uint16_t StoredHeight(int K, int C, int R)
	{
		return static_cast<uint16_t>(32768 + 128 * (C + Side * R + Side * Side * K));
	}

	inline std::vector<uint8_t> SmallLandscapeData()
	{
		std::vector<uint8_t> Bytes;
		for (int K = 0; K < 2; ++K)
		{
			for (int V = 0; V < Side * Side; ++V)
			{
				const uint16_t Value = StoredHeight(K, V % Side, V / Side);
				Bytes.push_back(static_cast<uint8_t>(Value & 0xFF));
				Bytes.push_back(static_cast<uint8_t>(Value >> 8));
			}
			for (int V = 0; V < Side * Side; ++V)
			{
				Bytes.push_back(static_cast<uint8_t>(10 * K + V));
			}
		}
		return Bytes;
	}

	inline FJson SmallLevel()
	{
		const int Block = Side * Side * 3;
		FJson Components = FJson::array();
		for (int K = 0; K < 2; ++K)
		{
			Components.push_back({{"name", "LandscapeComponent_" + std::to_string(K) + "_0"},
				{"SectionBase", {2 * K, 0}}, {"location", {-200.0 + 200.0 * K, -100.0, 50.0}},
				{"heightsOffset", K * Block}, {"weightsOffset", K * Block + Side * Side * 2},
				{"collisionComponent", {{"name", "Collision_" + std::to_string(K)},
					{"CollisionEnabled", K == 0 ? "QueryAndPhysics" : "NoCollision"}, {"CollisionProfileName", "BlockAll"}}}});
		}
		FJson Actors = FJson::array();
		Actors.push_back({{"class", "ALandscape"}, {"name", "Ground"}, {"location", {-200.0, -100.0, 50.0}},
			{"rotation", {0, 0, 0}}, {"scale", {100.0, 100.0, 100.0}}, {"ComponentSizeQuads", 2},
			{"LandscapeMaterial", "/Engine/EngineDebugMaterials/VertexColorMaterial.VertexColorMaterial"},
			{"layers", {"Grass"}}, {"components", Components}});
		Actors.push_back({{"class", "AStaticMeshActor"}, {"name", "Crate"}, {"location", {10.0, 20.0, 30.0}},
			{"rotation", {0.0, 90.0, 0.0}}, {"scale", {2.0, 2.0, 2.0}},
			{"staticMeshComponent", {{"StaticMesh", "/Engine/BasicShapes/Cube.Cube"}, {"Mobility", "Static"},
				{"CollisionEnabled", "NoCollision"}, {"CastShadow", false}}}});
		Actors.push_back({{"class", "ADirectionalLight"}, {"name", "Sun"}, {"location", {0.0, 0.0, 1000.0}},
			{"rotation", {-40.0, 150.0, 0.0}}, {"scale", {1.0, 1.0, 1.0}},
			{"lightComponent", {{"Mobility", "Movable"}, {"Intensity", 12500.0}, {"LightColor", {255, 246, 232, 255}},
				{"CastShadows", true}, {"DynamicShadowDistanceMovableLight", 20000.0}, {"bAtmosphereSunLight", true},
				{"AtmosphereSunLightIndex", 0}, {"ForwardShadingPriority", 2}}}});
		Actors.push_back({{"class", "ASkyLight"}, {"name", "Sky"}, {"location", {0.0, 0.0, 900.0}},
			{"rotation", {0, 0, 0}}, {"scale", {1, 1, 1}},
			{"lightComponent", {{"Mobility", "Movable"}, {"Intensity", 0.75}}}});
		Actors.push_back({{"class", "APostProcessVolume"}, {"name", "Exposure"}, {"location", {0, 0, 0}},
			{"rotation", {0, 0, 0}}, {"scale", {1, 1, 1}}, {"bUnbound", true}, {"Priority", 1.0},
			{"Settings", {{"bOverride_AutoExposureBias", true}, {"AutoExposureBias", -6.0}}}});
		return {{"format", "BrindlefenLevel"}, {"version", 1}, {"name", "Small"}, {"landscapeData", "Small.bin"},
			{"actors", Actors}};
	}

	// Writes the level and its landscape data into Directory; returns the level's path.
	inline std::filesystem::path WriteSmallLevel(const std::filesystem::path& Directory, const FJson& Level)
	{
		WriteBytes(Directory / "Small.bin", SmallLandscapeData());
		WriteText(Directory / "Small.json", Level.dump(1));
		return Directory / "Small.json";
	}

	// An empty manifest: the engine's own assets are all the small level uses.
	inline std::filesystem::path WriteEmptyManifest(const std::filesystem::path& Directory)
	{
		WriteText(Directory / "Assets.json", R"({"format": "BrindlefenAssets", "version": 1, "materials": [], "staticMeshes": []})");
		return Directory / "Assets.json";
	}
}
