/*
 * Reads a JSON asset manifest into entries and registers them. The file is loaded under a size
 * limit and parsed, then ReadEntries walks the material list and the mesh list, calling one reader
 * per item. The readers report bad data by throwing FJsonError through the field at fault, and
 * LoadAssetManifestFile turns that into an error text. Registration starts only after the whole
 * document has been read, so a malformed entry late in the file registers nothing.
 */
#include "LevelLoader.h"

#include "Engine/AssetManifest.h"
#include "FileReading.h"
#include "JsonFields.h"

using UE::Launch::FJsonError;
using UE::Launch::FJsonField;

namespace
{
	// Far above the demo valley's 0.3 MB, so a wrong file cannot exhaust memory.
	constexpr int64 MaxManifestBytes = 64ll * 1024 * 1024;
	// Applies to each list by itself, so materials and meshes can each reach it.
	constexpr size_t MaxEntries = 100000;
	constexpr size_t MaxSlots = 64;
	constexpr size_t MaxLayers = 16;
	constexpr size_t MaxSections = 64;
	// Coordinates of one section; a million vertices is far beyond any mesh here.
	constexpr size_t MaxSectionValues = 3 * 1000000;

	// Maps a member's text to an enum value, matching case exactly, so "opaque" is refused where
	// "Opaque" is listed. Nothing is returned after the loop, so Fail has to leave by throwing.
	template <typename TEnum, size_t N>
	TEnum EnumByName(const FJsonField& Field, const std::pair<const char*, TEnum> (&Names)[N])
	{
		const FString Name = Field.String();
		for (const auto& [Text, Value] : Names)
		{
			if (Name.Equals(Text, ESearchCase::CaseSensitive))
			{
				return Value;
			}
		}
		Field.Fail("unknown value \"" + std::string(*Name) + "\"");
	}

	// Takes three numbers as red, green and blue and sets alpha to 1; the manifest cannot give an
	// alpha here.
	FLinearColor ReadColor(const FJsonField& Field)
	{
		const FVector Rgb = Field.Vector3();
		return FLinearColor(static_cast<float>(Rgb.X), static_cast<float>(Rgb.Y), static_cast<float>(Rgb.Z), 1.0f);
	}

	// Appends layers in manifest order. Name, channel and base colour are all required, and a
	// channel must lie from 0 to 15.
	void ReadLayers(const FJsonField& Field, FMaterialAppearance& Out)
	{
		const size_t Count = Field.ArraySize(MaxLayers);
		for (size_t Index = 0; Index < Count; ++Index)
		{
			const FJsonField Layer = Field.Item(Index);
			FMaterialLayerAppearance& Entry = Out.Layers.AddDefaulted_GetRef();
			Entry.Name = Layer.Member("name").String();
			Entry.Channel = static_cast<int32>(Layer.Member("channel").Integer(0, 15));
			Entry.BaseColor = ReadColor(Layer.Member("baseColor"));
		}
	}

	// Only "path" is required. Members tested with Has leave the default of FMaterialAppearance in
	// place when they are absent.
	FAssetManifestEntry ReadMaterial(const FJsonField& Field)
	{
		FAssetManifestEntry Entry;
		Entry.Path = Field.Member("path").String();
		Entry.ClassName = Field.Has("class") ? Field.Member("class").String() : FString(TEXT("UMaterial"));
		FMaterialAppearance& Look = Entry.Appearance;
		if (Field.Has("blendMode"))
		{
			Look.BlendMode = EnumByName(Field.Member("blendMode"), {std::pair{"Opaque", BLEND_Opaque},
				std::pair{"Masked", BLEND_Masked}, std::pair{"Translucent", BLEND_Translucent},
				std::pair{"Additive", BLEND_Additive}});
		}
		if (Field.Has("shadingModel"))
		{
			Look.ShadingModel = EnumByName(Field.Member("shadingModel"),
				{std::pair{"DefaultLit", MSM_DefaultLit}, std::pair{"Unlit", MSM_Unlit}});
		}
		if (Field.Has("vertexColor"))
		{
			Look.VertexColor = EnumByName(Field.Member("vertexColor"),
				{std::pair{"Ignore", EMaterialVertexColorUse::Ignore}, std::pair{"Multiply", EMaterialVertexColorUse::Multiply},
					std::pair{"FlowFoam", EMaterialVertexColorUse::FlowFoam}});
		}
		if (Field.Has("layerWeights"))
		{
			Look.LayerWeights = EnumByName(Field.Member("layerWeights"),
				{std::pair{"LandscapeLayers", EMaterialLayerWeights::LandscapeLayers},
					std::pair{"VertexColor", EMaterialLayerWeights::VertexColor}});
		}
		Field.Optional("twoSided", Look.bTwoSided);
		Field.Optional("opacity", Look.Opacity);
		Field.Optional("roughness", Look.Roughness);
		// Must be read before "emissive", which may be given as a multiple of this colour.
		if (Field.Has("baseColor"))
		{
			Look.BaseColor = ReadColor(Field.Member("baseColor"));
		}
		if (Field.Has("emissive"))
		{
			// A number scales the base colour; a colour stands as it is.
			const FJsonField Emissive = Field.Member("emissive");
			Look.Emissive = Emissive.IsNumber() ? Look.BaseColor * Emissive.Float() : ReadColor(Emissive);
			// Scaling a colour scales its alpha too: base (0.5, 0.2, 0, 1) with emissive 2 gives
			// (1, 0.4, 0, 2), and this puts alpha back to 1.
			Look.Emissive.A = 1.0f;
		}
		if (Field.Has("layers"))
		{
			ReadLayers(Field.Member("layers"), Look);
		}
		return Entry;
	}

	// Turns a flat number array into values of Width numbers each, with Make building one value
	// from the collected parts. Width must be from 1 to 3, the size of Parts.
	template <typename TValue, typename FMake>
	void ReadTuples(const FJsonField& Field, int32 Width, TArray<TValue>& Out, FMake&& Make)
	{
		const size_t Count = Field.ArraySize(MaxSectionValues);
		// Checked before anything is added, so a trailing partial tuple fails instead of being
		// dropped.
		if (Count % static_cast<size_t>(Width) != 0)
		{
			Field.Fail("expected " + std::to_string(Width) + " numbers per vertex");
		}
		Out.Reserve(static_cast<int32>(Count / Width));
		double Parts[3] = {0.0, 0.0, 0.0};
		for (size_t Index = 0; Index < Count; ++Index)
		{
			// The remainder picks the slot and the last slot completes a value. With Width 2,
			// numbers 0 and 1 make the first value, 2 and 3 the second.
			Parts[Index % Width] = Field.Item(Index).Number();
			if (Index % Width == static_cast<size_t>(Width - 1))
			{
				Out.Add(Make(Parts));
			}
		}
	}

	// Reads one mesh section and checks its indices, so that material slots and vertices referred
	// to do exist. The caller passes the mesh's slot count.
	FStaticMeshSectionData ReadSection(const FJsonField& Field, int32 NumSlots)
	{
		FStaticMeshSectionData Section;
		// A mesh that lists no materials still accepts index 0, since the upper limit is held at 0
		// or more.
		Section.MaterialIndex = static_cast<int32>(Field.Member("materialIndex").Integer(0, FMath::Max(0, NumSlots - 1)));
		ReadTuples(Field.Member("positions"), 3, Section.Positions, [](const double* P) { return FVector(P[0], P[1], P[2]); });
		const int32 NumVertices = Section.Positions.Num();
		if (Field.Has("normals"))
		{
			ReadTuples(Field.Member("normals"), 3, Section.Normals, [](const double* P) { return FVector(P[0], P[1], P[2]); });
		}
		if (Field.Has("uv0"))
		{
			ReadTuples(Field.Member("uv0"), 2, Section.UV0, [](const double* P) { return FVector2D(P[0], P[1]); });
		}
		// An absent or empty array is accepted as "not given"; otherwise its count must equal the
		// number of positions.
		if ((Section.Normals.Num() != 0 && Section.Normals.Num() != NumVertices) ||
			(Section.UV0.Num() != 0 && Section.UV0.Num() != NumVertices))
		{
			Field.Fail("normals and uv0 must give one value per position");
		}
		const FJsonField Triangles = Field.Member("triangles");
		const size_t NumIndices = Triangles.ArraySize(MaxSectionValues);
		if (NumIndices % 3 != 0)
		{
			Triangles.Fail("expected three vertex indices per triangle");
		}
		Section.Triangles.Reserve(static_cast<int32>(NumIndices));
		for (size_t Index = 0; Index < NumIndices; ++Index)
		{
			// The limit comes from the positions read above, so they must be read first. With 4
			// positions, indices 0 to 3 pass.
			Section.Triangles.Add(static_cast<int32>(Triangles.Item(Index).Integer(0, NumVertices - 1)));
		}
		return Section;
	}

	// Reads one mesh entry. Materials, bounds and sections are all optional, so an entry may be
	// little more than a path.
	FAssetManifestEntry ReadMesh(const FJsonField& Field)
	{
		FAssetManifestEntry Entry;
		Entry.Path = Field.Member("path").String();
		Entry.ClassName = Field.Has("class") ? Field.Member("class").String() : FString(TEXT("UStaticMesh"));
		if (Field.Has("materials"))
		{
			const FJsonField Materials = Field.Member("materials");
			const size_t Count = Materials.ArraySize(MaxSlots);
			for (size_t Index = 0; Index < Count; ++Index)
			{
				Entry.MaterialPaths.Add(Materials.Item(Index).String());
			}
		}
		if (Field.Has("bounds"))
		{
			const FJsonField Bounds = Field.Member("bounds");
			const FVector Min = Bounds.Member("min").Vector3();
			const FVector Max = Bounds.Member("max").Vector3();
			// One inverted axis is enough to fail. Equal values pass, so a flat mesh can have a
			// box without thickness.
			if (Min.X > Max.X || Min.Y > Max.Y || Min.Z > Max.Z)
			{
				Bounds.Fail("min lies above max");
			}
			Entry.Bounds = FBox(Min, Max);
		}
		if (Field.Has("sections"))
		{
			const FJsonField Sections = Field.Member("sections");
			const size_t Count = Sections.ArraySize(MaxSections);
			for (size_t Index = 0; Index < Count; ++Index)
			{
				// Needs the material paths filled in already, because their count limits each
				// section's material index.
				Entry.Sections.Add(ReadSection(Sections.Item(Index), Entry.MaterialPaths.Num()));
			}
		}
		return Entry;
	}

	// Appends one entry per item of the list under Key. A missing list counts as empty, not as an
	// error.
	void ReadEntries(const FJsonField& Root, const char* Key, FAssetManifestEntry (*Read)(const FJsonField&),
		TArray<FAssetManifestEntry>& Out)
	{
		if (!Root.Has(Key))
		{
			return;
		}
		const FJsonField List = Root.Member(Key);
		const size_t Count = List.ArraySize(MaxEntries);
		for (size_t Index = 0; Index < Count; ++Index)
		{
			Out.Add(Read(List.Item(Index)));
		}
	}
}

// Returns false with a reason in OutError when reading, parsing or registering fails.
bool LoadAssetManifestFile(const FString& Filename, FString& OutError)
{
	TArray<uint8> Bytes;
	if (!UE::Launch::ReadFileLimited(Filename, MaxManifestBytes, Bytes, OutError))
	{
		return false;
	}
	TArray<FAssetManifestEntry> Entries;
	try
	{
		const UE::Launch::FJson Document = UE::Launch::ParseJsonDocument(Bytes);
		const FJsonField Root(Document, "");
		if (Root.Member("format").String() != TEXT("BrindlefenAssets"))
		{
			Root.Member("format").Fail("expected \"BrindlefenAssets\"");
		}
		// The range 1 to 1 accepts only version 1; the value itself is not needed.
		Root.Member("version").Integer(1, 1);
		ReadEntries(Root, "materials", &ReadMaterial, Entries);
		ReadEntries(Root, "staticMeshes", &ReadMesh, Entries);
	}
	catch (const FJsonError& Error)
	{
		OutError = Error.what();
		return false;
	}
	TArray<FString> Problems;
	if (!RegisterManifestAssets(Entries, &Problems))
	{
		// Reports the first problem and counts the rest: three problems give the first text and
		// "(and 2 more)". A refusal that lists no problem still gets a general reason.
		OutError = Problems.Num() > 1 ? FString::Printf(TEXT("%s (and %d more)"), *Problems[0], Problems.Num() - 1)
									  : (Problems.Num() == 1 ? Problems[0] : FString(TEXT("an entry was refused")));
		return false;
	}
	return true;
}
