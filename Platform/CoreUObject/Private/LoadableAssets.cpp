/*
 * Stands in for loading from disk with a table from asset path to object. StaticLoadObject looks a
 * name up there and checks its class, while Add constructs an object and registers it. The
 * engine's defaults are registered on first access through TableWithDefaults, and again after a
 * Reset.
 */
#include "UObject/LoadableAssets.h"

#include "UObject/Package.h"

#include <string>
#include <unordered_map>

// Defined by the Engine area: registers the engine's built-in assets.
void RegisterEngineDefaultAssets();

namespace
{
	struct FAssetTable
	{
		// Plain pointers: removing or replacing an entry does not destroy the object.
		std::unordered_map<std::string, UObject*> ByPath;
		bool bDefaultsRegistered = false;
	};

	FAssetTable& Table()
	{
		static FAssetTable* Assets = new FAssetTable;
		return *Assets;
	}

	// Folds ASCII capitals so lookups ignore case. Nothing else is normalised, so "/Game/A" and
	// "/Game/A.A" are different keys.
	std::string PathKey(const FString& Path)
	{
		std::string Key(*Path);
		for (char& Character : Key)
		{
			if (Character >= 'A' && Character <= 'Z')
			{
				Character = static_cast<char>(Character - 'A' + 'a');
			}
		}
		return Key;
	}

	FAssetTable& TableWithDefaults()
	{
		FAssetTable& Assets = Table();
		if (!Assets.bDefaultsRegistered)
		{
			// Set before the call because registering an asset comes back through this function;
			// with the flag still false it would recurse without end.
			Assets.bDefaultsRegistered = true;
			RegisterEngineDefaultAssets();
		}
		return Assets;
	}

	// "/Game/Dir/Name.Name" -> package "/Game/Dir/Name", object "Name".
	bool SplitAssetPath(const FString& Path, FString& OutPackage, FString& OutObject)
	{
		if (!Path.StartsWith(TEXT("/")) || Path.Len() < 2)
		{
			return false;
		}
		int32 DotIndex = INDEX_NONE;
		if (Path.FindLastChar(TEXT('.'), DotIndex))
		{
			OutPackage = Path.Left(DotIndex);
			OutObject = Path.RightChop(DotIndex + 1);
		}
		else
		{
			int32 SlashIndex = INDEX_NONE;
			Path.FindLastChar(TEXT('/'), SlashIndex);
			// Without a dot the whole path names the package and its last part the object:
			// "/Game/Dir/Name" gives "Name". A path ending in '/' leaves the object empty and is
			// refused below.
			OutPackage = Path;
			OutObject = Path.RightChop(SlashIndex + 1);
		}
		return !OutPackage.IsEmpty() && !OutObject.IsEmpty();
	}
}

UObject* FLoadableAssets::Find(const FString& Path)
{
	FAssetTable& Assets = TableWithDefaults();
	const auto Found = Assets.ByPath.find(PathKey(Path));
	return Found != Assets.ByPath.end() ? Found->second : nullptr;
}

UObject* FLoadableAssets::Add(const UClass* Class, const FString& Path)
{
	FString PackageName;
	FString ObjectName;
	// An abstract class has no constructor and cannot be instantiated, so it is turned down along
	// with a null class or a malformed path.
	if (!Class || !Class->GetConstructor() || !SplitAssetPath(Path, PackageName, ObjectName))
	{
		return nullptr;
	}
	UObject* Object = StaticConstructObject(Class, CreatePackage(*PackageName), FName(*ObjectName), RF_Public | RF_Standalone);
	Register(Path, Object);
	return Object;
}

void FLoadableAssets::Register(const FString& Path, UObject* Object)
{
	// An existing entry under the same key is replaced without notice.
	TableWithDefaults().ByPath[PathKey(Path)] = Object;
}

bool FLoadableAssets::Remove(const FString& Path)
{
	return TableWithDefaults().ByPath.erase(PathKey(Path)) > 0;
}

int32 FLoadableAssets::Num()
{
	return static_cast<int32>(TableWithDefaults().ByPath.size());
}

void FLoadableAssets::Reset()
{
	// Uses Table directly, so a reset does not first register the defaults only to clear them.
	FAssetTable& Assets = Table();
	Assets.ByPath.clear();
	Assets.bDefaultsRegistered = false;
}

UObject* StaticLoadObject(const UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags,
	void* Sandbox)
{
	(void)InOuter;
	(void)Filename;
	(void)LoadFlags;
	(void)Sandbox;
	UObject* Object = Name ? FLoadableAssets::Find(FString(Name)) : nullptr;
	// An object of the wrong class counts as not found; a null Class accepts any object.
	return Object && (!Class || Object->IsA(Class)) ? Object : nullptr;
}
