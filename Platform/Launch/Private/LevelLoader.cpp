/*
 * Builds a level's actors from a JSON file in a world that has not begun play. LoadLevelFile
 * parses the document and passes each actor entry to an FLevelReader, which picks an Add method by
 * class name; that method spawns the actor by name and transform, then applies its settings. The
 * reader holds what the entries share: names in use, the landscape bytes and a running vertex
 * count. Problems in the document are raised as FJsonError from any depth and caught in
 * LoadLevelFile, which destroys what was spawned, so a refused level leaves none of those actors
 * in play.
 */
#include "LevelLoader.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/CollisionProfile.h"
#include "Engine/DirectionalLight.h"
#include "Engine/PostProcessVolume.h"
#include "Engine/SkyLight.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "FileReading.h"
#include "JsonFields.h"
#include "Landscape.h"
#include "LandscapeComponent.h"
#include "LandscapeGridBuilder.h"
#include "Materials/MaterialInterface.h"
#include "Misc/Paths.h"

using UE::Launch::FJsonError;
using UE::Launch::FJsonField;

namespace
{
	// Limits far above the demo valley's (0.3 MB of level, 5 MB of landscape
	// data, a million vertices), so a wrong file cannot exhaust memory.
	constexpr int64 MaxLevelBytes = 32ll * 1024 * 1024;
	constexpr int64 MaxLandscapeDataBytes = 256ll * 1024 * 1024;
	// Counts the vertices of all the level's landscapes together, not of one.
	constexpr int64 MaxLandscapeVertices = 16ll * 1024 * 1024;
	constexpr size_t MaxActors = 100000;
	constexpr size_t MaxComponents = 4096;
	constexpr size_t MaxPaintLayers = 16;
	// Gives at most 1024 vertices a side, or 1,048,576 for a component; 16 components of that size
	// just reach MaxLandscapeVertices.
	constexpr int64 MaxComponentQuads = 1023;

	std::string Quoted(const FString& Text)
	{
		std::string Result(1, '"');
		Result.append(*Text);
		Result.push_back('"');
		return Result;
	}

	// What a level is read with: the world it goes into, the landscape data, and
	// the actors spawned so far, destroyed again if the level is refused.
	struct FLevelReader
	{
		UWorld* World = nullptr;
		// Where the landscape data file is looked for.
		FString LevelDirectory;
		// Kept until the load ends, since components of several landscapes may give offsets into
		// the same bytes.
		TArray<uint8> LandscapeData;
		bool bLandscapeDataRead = false;
		// In spawn order, which DestroySpawned walks backwards.
		TArray<AActor*> Spawned;
		// Shared by actors of every class, so a light and a mesh cannot have the same name either.
		TSet<FName> ActorNames;
		int64 LandscapeVertices = 0;

		void ReadActor(const FJsonField& Actor, const FJsonField& Root);
		AActor* Spawn(UClass* Class, const FJsonField& Actor);
		void ReadLandscapeData(const FJsonField& Root);
		void AddLandscape(const FJsonField& Actor, const FJsonField& Root);
		void AddLandscapeComponent(ALandscapeProxy& Proxy, const FJsonField& Component, const FVector& Scale,
			int32 NumLayers);
		void AddStaticMeshActor(const FJsonField& Actor);
		void AddDirectionalLight(const FJsonField& Actor);
		void AddSkyLight(const FJsonField& Actor);
		void AddPostProcessVolume(const FJsonField& Actor);
		void DestroySpawned();
	};

	// Never returns null, because Fail raises an error; callers use the result without a test. The
	// path comes from the field, so the message points at the member that named the asset.
	template <typename T>
	T* LoadAsset(const FJsonField& Field)
	{
		const FString Path = Field.String();
		T* Asset = LoadObject<T>(nullptr, *Path);
		if (!Asset)
		{
			Field.Fail("names the asset " + Quoted(Path) + ", which is not in the asset manifest");
		}
		return Asset;
	}

	// Needs no return after the last line, since Fail does not return. The same holds for
	// ReadCollisionEnabled.
	EComponentMobility::Type ReadMobility(const FJsonField& Field)
	{
		const FString Name = Field.String();
		if (Name == TEXT("Static")) { return EComponentMobility::Static; }
		if (Name == TEXT("Stationary")) { return EComponentMobility::Stationary; }
		if (Name == TEXT("Movable")) { return EComponentMobility::Movable; }
		Field.Fail("unknown mobility " + Quoted(Name));
	}

	ECollisionEnabled::Type ReadCollisionEnabled(const FJsonField& Field)
	{
		const FString Name = Field.String();
		if (Name == TEXT("NoCollision")) { return ECollisionEnabled::NoCollision; }
		if (Name == TEXT("QueryOnly")) { return ECollisionEnabled::QueryOnly; }
		if (Name == TEXT("PhysicsOnly")) { return ECollisionEnabled::PhysicsOnly; }
		if (Name == TEXT("QueryAndPhysics")) { return ECollisionEnabled::QueryAndPhysics; }
		if (Name == TEXT("ProbeOnly")) { return ECollisionEnabled::ProbeOnly; }
		if (Name == TEXT("QueryAndProbe")) { return ECollisionEnabled::QueryAndProbe; }
		Field.Fail("unknown collision setting " + Quoted(Name));
	}

	// The template itself is not used. Looking it up here makes an unknown profile name an error
	// in the level file, reported with its path.
	FName ReadProfileName(const FJsonField& Field)
	{
		const FName Name(Field.String());
		FCollisionProfileTemplate Template;
		if (!UCollisionProfile::Get()->GetProfileTemplate(Name, Template))
		{
			Field.Fail("unknown collision profile " + Quoted(Name.ToString()));
		}
		return Name;
	}

	FColor ReadColorBytes(const FJsonField& Field)
	{
		// More than 4 items already fail in ArraySize, so this catches shorter arrays; alpha
		// cannot be left out.
		if (Field.ArraySize(4) != 4)
		{
			Field.Fail("expected 4 bytes [r, g, b, a]");
		}
		uint8 Bytes[4];
		for (int32 Index = 0; Index < 4; ++Index)
		{
			Bytes[Index] = static_cast<uint8>(Field.Item(Index).Integer(0, 255));
		}
		return FColor(Bytes[0], Bytes[1], Bytes[2], Bytes[3]);
	}

	// What every light has. Fields are written directly: loading a level is not
	// a caller of the setters that tests count.
	void ReadLightSettings(const FJsonField& Settings, ULightComponentBase& Component)
	{
		// Members that are absent leave the component's own values in place, here and in the lines
		// below.
		if (Settings.Has("Mobility"))
		{
			Component.SetMobility(ReadMobility(Settings.Member("Mobility")));
		}
		if (Settings.Has("LightColor"))
		{
			Component.LightColor = ReadColorBytes(Settings.Member("LightColor"));
		}
		Settings.Optional("Intensity", Component.Intensity);
		Settings.Optional("CastShadows", Component.CastShadows);
	}

	// A byte range of the landscape data: Offset and Size within the file.
	const uint8* DataRange(const FJsonField& Field, const TArray<uint8>& Data, int64 Size)
	{
		// Size is compared with the bytes left after Offset, because Offset + Size could overflow
		// for an offset near MAX_int64. With 1000 bytes of data, offset 900 and size 200 fail, as
		// only 100 bytes are left. The returned pointer is good only while Data is not resized.
		const int64 Offset = Field.Integer(0, MAX_int64);
		if (Offset > Data.Num() || Size > Data.Num() - Offset)
		{
			Field.Fail("reaches beyond the end of the landscape data (" + std::to_string(Data.Num()) + " bytes)");
		}
		return Data.GetData() + Offset;
	}
}

// The shared first step of every Add method. It returns a spawned actor or raises an error, never
// null, and requires the name, rotation, location and scale members.
AActor* FLevelReader::Spawn(UClass* Class, const FJsonField& Actor)
{
	const FJsonField NameField = Actor.Member("name");
	const FName Name(NameField.String());
	// An empty string or "None" gives the none name, which could not tell actors apart.
	if (Name.IsNone())
	{
		NameField.Fail("an actor needs a name");
	}
	bool bTaken = false;
	// Adds the name and reports in bTaken whether it was in the set before, so one lookup does
	// both jobs.
	ActorNames.Add(Name, &bTaken);
	if (bTaken)
	{
		NameField.Fail("two actors are named " + Quoted(Name.ToString()));
	}
	const FTransform Transform(
		Actor.Member("rotation").Rotator3(), Actor.Member("location").Vector3(), Actor.Member("scale").Vector3());
	FActorSpawnParameters Parameters;
	Parameters.Name = Name;
	AActor* Spawned = World->SpawnActor(Class, &Transform, Parameters);
	if (!Spawned)
	{
		Actor.Fail("could not be spawned");
	}
	// The local variable hides the member of the same name, hence this->. The actor is recorded
	// before its settings are read, so an error in those still gets it destroyed.
	this->Spawned.Add(Spawned);
	return Spawned;
}

void FLevelReader::ReadActor(const FJsonField& Actor, const FJsonField& Root)
{
	// Kept as a field so that an unknown class is reported at the entry's "class" member, not at
	// the actor as a whole.
	const FJsonField ClassField = Actor.Member("class");
	const FString Class = ClassField.String();
	// Only a landscape needs Root, because the name of the data file stands at the top of the
	// document.
	if (Class == TEXT("ALandscape")) { AddLandscape(Actor, Root); }
	else if (Class == TEXT("AStaticMeshActor")) { AddStaticMeshActor(Actor); }
	else if (Class == TEXT("ADirectionalLight")) { AddDirectionalLight(Actor); }
	else if (Class == TEXT("ASkyLight")) { AddSkyLight(Actor); }
	else if (Class == TEXT("APostProcessVolume")) { AddPostProcessVolume(Actor); }
	else { ClassField.Fail("unknown actor class " + Quoted(Class)); }
}

void FLevelReader::ReadLandscapeData(const FJsonField& Root)
{
	// The first landscape reads the file and later ones reuse it. A level without a landscape need
	// not name one.
	if (bLandscapeDataRead)
	{
		return;
	}
	const FJsonField Field = Root.Member("landscapeData");
	const FString Name = Field.String();
	// Only a file beside the level: the level may not point anywhere else.
	if (Name.IsEmpty() || Name.Contains(TEXT("/")) || Name.Contains(TEXT("\\")) || Name == TEXT(".") || Name == TEXT(".."))
	{
		Field.Fail("must be the name of a file beside the level file");
	}
	FString Error;
	if (!UE::Launch::ReadFileLimited(LevelDirectory / Name, MaxLandscapeDataBytes, LandscapeData, Error))
	{
		Field.Fail("the landscape data file " + Quoted(Name) + " " + std::string(*Error));
	}
	// Reached only after a full read; a failure above raises an error and ends the load.
	bLandscapeDataRead = true;
}

void FLevelReader::AddLandscape(const FJsonField& Actor, const FJsonField& Root)
{
	ReadLandscapeData(Root);
	// Spawn was asked for this very class and does not return null, so the cast result is used
	// untested. The other Add methods do the same.
	ALandscape* Landscape = Cast<ALandscape>(Spawn(ALandscape::StaticClass(), Actor));
	Landscape->ComponentSizeQuads = static_cast<int32>(Actor.Member("ComponentSizeQuads").Integer(1, MaxComponentQuads));
	// Starts with one subsection as large as the component; the two optional members below may
	// replace either value.
	Landscape->SubsectionSizeQuads = Landscape->ComponentSizeQuads;
	Landscape->NumSubsections = 1;
	Actor.Optional("SubsectionSizeQuads", Landscape->SubsectionSizeQuads);
	Actor.Optional("NumSubsections", Landscape->NumSubsections);
	if (Actor.Has("LandscapeMaterial"))
	{
		Landscape->LandscapeMaterial = LoadAsset<UMaterialInterface>(Actor.Member("LandscapeMaterial"));
	}
	// Layers are read before the components, because their number decides how many weight bytes
	// each component needs.
	if (Actor.Has("layers"))
	{
		const FJsonField Layers = Actor.Member("layers");
		const size_t Count = Layers.ArraySize(MaxPaintLayers);
		for (size_t Index = 0; Index < Count; ++Index)
		{
			Landscape->PaintLayerNames.Add(Layers.Item(Index).String());
		}
	}
	// Spawn has used the scale for the transform already; it is read again because stored heights
	// are converted with its Z.
	const FVector Scale = Actor.Member("scale").Vector3();
	if (!(Scale.X > 0.0 && Scale.Y > 0.0 && Scale.Z > 0.0))
	{
		Actor.Member("scale").Fail("a landscape's scale must be above 0");
	}
	const FJsonField Components = Actor.Member("components");
	const size_t Count = Components.ArraySize(MaxComponents);
	// A row of quads has one more vertex than quads: 63 quads a side give 64 * 64 = 4096 vertices
	// for each component.
	const int64 Side = Landscape->ComponentSizeQuads + 1;
	// Counted in 64 bits, since 4096 components of 1024 * 1024 vertices come to 4,294,967,296,
	// more than an int32 holds. The total is checked before any component is built, so an
	// oversized landscape is refused before its heights take up memory.
	LandscapeVertices += static_cast<int64>(Count) * Side * Side;
	if (LandscapeVertices > MaxLandscapeVertices)
	{
		Components.Fail("the level's landscapes would hold more than " + std::to_string(MaxLandscapeVertices) + " vertices");
	}
	for (size_t Index = 0; Index < Count; ++Index)
	{
		AddLandscapeComponent(*Landscape, Components.Item(Index), Scale, Landscape->PaintLayerNames.Num());
	}
}

void FLevelReader::AddLandscapeComponent(ALandscapeProxy& Proxy, const FJsonField& Component, const FVector& Scale,
	int32 NumLayers)
{
	const int32 Side = Proxy.ComponentSizeQuads + 1;
	const int64 NumVertices = static_cast<int64>(Side) * Side;
	FLandscapeComponentDesc Desc;
	Desc.Name = FName(Component.Member("name").String());
	const FJsonField SectionBase = Component.Member("SectionBase");
	// Together with the limit in ArraySize this accepts exactly two items, X and then Y.
	if (SectionBase.ArraySize(2) != 2)
	{
		SectionBase.Fail("expected 2 whole numbers");
	}
	Desc.SectionBaseX = static_cast<int32>(SectionBase.Item(0).Integer(0, 1 << 20));
	Desc.SectionBaseY = static_cast<int32>(SectionBase.Item(1).Integer(0, 1 << 20));
	Desc.Location = Component.Member("location").Vector3();
	// Component names have to differ within one landscape only; another landscape may use them
	// again.
	for (const ULandscapeComponent* Existing : Proxy.LandscapeComponents)
	{
		if (Existing && Existing->GetFName() == Desc.Name)
		{
			Component.Member("name").Fail("two components are named " + Quoted(Desc.Name.ToString()));
		}
	}

	// Stored values are the engine's encoding: 32768 is the component's own Z.
	const uint8* Heights = DataRange(Component.Member("heightsOffset"), LandscapeData, NumVertices * 2);
	// May stay uninitialized because the loop below writes every element. The cast holds, as a
	// component has at most 1,048,576 vertices.
	Desc.Heights.SetNumUninitialized(static_cast<int32>(NumVertices));
	for (int64 Vertex = 0; Vertex < NumVertices; ++Vertex)
	{
		// Two bytes for each vertex, low byte first, put together by hand so the result does not
		// depend on the machine's byte order.
		const int32 Value = Heights[2 * Vertex] | (Heights[2 * Vertex + 1] << 8);
		// Bytes 0x00 0x81 make 33024, which is 256 above the middle; 256 / 128 is 2, so a Z scale
		// of 100 gives a height of 200. Values below 32768 give negative heights.
		Desc.Heights[static_cast<int32>(Vertex)] = Scale.Z * (Value - 32768) / 128.0;
	}
	// Without paint layers weightsOffset is not read, so the file may leave it out.
	if (NumLayers > 0)
	{
		// One byte for each vertex and layer: 4096 vertices with 3 layers take 12288 bytes.
		const uint8* Weights = DataRange(Component.Member("weightsOffset"), LandscapeData, NumVertices * NumLayers);
		Desc.LayerWeights.Append(Weights, static_cast<int32>(NumVertices * NumLayers));
		Desc.NumLayers = NumLayers;
	}

	const FJsonField Collision = Component.Member("collisionComponent");
	Desc.CollisionName = FName(Collision.Member("name").String());
	Desc.CollisionEnabled = ReadCollisionEnabled(Collision.Member("CollisionEnabled"));
	Desc.CollisionProfileName = ReadProfileName(Collision.Member("CollisionProfileName"));
	// The leading :: calls the free function; the plain name would find this method instead.
	if (!::AddLandscapeComponent(&Proxy, Desc))
	{
		Component.Fail("could not be added to the landscape");
	}
}

void FLevelReader::AddStaticMeshActor(const FJsonField& Actor)
{
	AStaticMeshActor* MeshActor = Cast<AStaticMeshActor>(Spawn(AStaticMeshActor::StaticClass(), Actor));
	UStaticMeshComponent* Mesh = MeshActor->GetStaticMeshComponent();
	// The component entry and its StaticMesh are required. Collision, shadow and mobility are
	// optional and keep the component's own values when absent.
	const FJsonField Settings = Actor.Member("staticMeshComponent");
	Mesh->SetStaticMesh(LoadAsset<UStaticMesh>(Settings.Member("StaticMesh")));
	if (Settings.Has("CollisionEnabled"))
	{
		Mesh->SetCollisionEnabled(ReadCollisionEnabled(Settings.Member("CollisionEnabled")));
	}
	if (Settings.Has("CastShadow"))
	{
		Mesh->CastShadow = Settings.Member("CastShadow").Bool();
	}
	if (Settings.Has("Mobility"))
	{
		Mesh->SetMobility(ReadMobility(Settings.Member("Mobility")));
	}
}

void FLevelReader::AddDirectionalLight(const FJsonField& Actor)
{
	ADirectionalLight* Light = Cast<ADirectionalLight>(Spawn(ADirectionalLight::StaticClass(), Actor));
	UDirectionalLightComponent* Component = Light->GetComponent();
	const FJsonField Settings = Actor.Member("lightComponent");
	// Takes the settings common to lights; the lines below add those read for directional lights
	// alone. The type of each target picks the Optional overload, so a number given for a
	// true-or-false setting is an error.
	ReadLightSettings(Settings, *Component);
	Settings.Optional("IndirectLightingIntensity", Component->IndirectLightingIntensity);
	Settings.Optional("SpecularScale", Component->SpecularScale);
	Settings.Optional("ForwardShadingPriority", Component->ForwardShadingPriority);
	Settings.Optional("DynamicShadowDistanceMovableLight", Component->DynamicShadowDistanceMovableLight);
	Settings.Optional("bAtmosphereSunLight", Component->bAtmosphereSunLight);
	Settings.Optional("AtmosphereSunLightIndex", Component->AtmosphereSunLightIndex);
}

void FLevelReader::AddSkyLight(const FJsonField& Actor)
{
	ASkyLight* Light = Cast<ASkyLight>(Spawn(ASkyLight::StaticClass(), Actor));
	// A sky light has no settings beyond the common ones, but its lightComponent entry must be
	// there.
	ReadLightSettings(Actor.Member("lightComponent"), *Light->GetLightComponent());
}

void FLevelReader::AddPostProcessVolume(const FJsonField& Actor)
{
	APostProcessVolume* Volume = Cast<APostProcessVolume>(Spawn(APostProcessVolume::StaticClass(), Actor));
	Actor.Optional("bUnbound", Volume->bUnbound);
	Actor.Optional("bEnabled", Volume->bEnabled);
	Actor.Optional("Priority", Volume->Priority);
	Actor.Optional("BlendWeight", Volume->BlendWeight);
	// The volume then keeps the post-process settings it was spawned with.
	if (!Actor.Has("Settings"))
	{
		return;
	}
	const FJsonField Settings = Actor.Member("Settings");
	FPostProcessSettings& Post = Volume->Settings;
	// The flag and the value are read independently: a file that gives only AutoExposureBias
	// leaves the override flag as it was.
	if (Settings.Has("bOverride_AutoExposureBias"))
	{
		Post.bOverride_AutoExposureBias = Settings.Member("bOverride_AutoExposureBias").Bool() ? 1 : 0;
	}
	Settings.Optional("AutoExposureBias", Post.AutoExposureBias);
}

void FLevelReader::DestroySpawned()
{
	// Last spawned goes first, and actors that are no longer valid by then are skipped.
	for (int32 Index = Spawned.Num() - 1; Index >= 0; --Index)
	{
		if (IsValid(Spawned[Index]))
		{
			Spawned[Index]->Destroy();
		}
	}
	// Leaves no pointers to destroyed actors behind, so a second call would do nothing.
	Spawned.Reset();
}

// On false, OutError says why. That covers a null world, one already in play, an unreadable file
// and a refused document.
bool LoadLevelFile(UWorld* World, const FString& Filename, FString& OutError)
{
	if (!World || World->HasBegunPlay())
	{
		OutError = TEXT("a level loads into a world that has not begun play");
		return false;
	}
	TArray<uint8> Bytes;
	if (!UE::Launch::ReadFileLimited(Filename, MaxLevelBytes, Bytes, OutError))
	{
		return false;
	}
	// Lives for this one load, so the landscape bytes are freed on return.
	FLevelReader Reader;
	Reader.World = World;
	Reader.LevelDirectory = FPaths::GetPath(Filename);
	try
	{
		// Must stay in scope while actors are read, because Root and the fields made from it point
		// into it.
		const UE::Launch::FJson Document = UE::Launch::ParseJsonDocument(Bytes);
		const FJsonField Root(Document, "");
		if (Root.Member("format").String() != TEXT("BrindlefenLevel"))
		{
			Root.Member("format").Fail("expected \"BrindlefenLevel\"");
		}
		// The returned value is not needed: the call raises an error for any version but 1.
		Root.Member("version").Integer(1, 1);
		const FJsonField Actors = Root.Member("actors");
		const size_t Count = Actors.ArraySize(MaxActors);
		for (size_t Index = 0; Index < Count; ++Index)
		{
			// Entries are handled in file order, so a bad one stops the load before later entries
			// are looked at.
			Reader.ReadActor(Actors.Item(Index), Root);
		}
	}
	catch (const FJsonError& Error)
	{
		Reader.DestroySpawned();
		OutError = Error.what();
		return false;
	}
	// The spawned actors stay in the world; the reader holds plain pointers, so its end does not
	// affect them.
	return true;
}
