// FPaths: the project directory and path helpers. The project directory is
// settable, by the program at start and by tests.
#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"

struct FPaths
{
	// Ends with '/'. Until set, the working directory of the process.
	[[nodiscard]] static FString ProjectDir();
	[[nodiscard]] static FString ProjectContentDir();
	[[nodiscard]] static FString ProjectSavedDir();
	static void SetProjectDir(const FString& Directory);

	template <typename... PathTypes>
	[[nodiscard]] static FString Combine(const FString& First, const PathTypes&... Rest)
	{
		FString Result(First);
		((Result /= Rest), ...);
		return Result;
	}

	[[nodiscard]] static bool FileExists(const FString& Filename);
	[[nodiscard]] static bool DirectoryExists(const FString& Directory);
	[[nodiscard]] static bool IsRelative(const FString& Path);
	[[nodiscard]] static FString ConvertRelativePathToFull(const FString& Path);
	static void NormalizeFilename(FString& Path);

	// "a/b/c.txt": "c.txt", "c", "txt" (".txt" with the dot) and "a/b".
	[[nodiscard]] static FString GetCleanFilename(const FString& Path);
	[[nodiscard]] static FString GetBaseFilename(const FString& Path, bool bRemovePath = true);
	[[nodiscard]] static FString GetExtension(const FString& Path, bool bIncludeDot = false);
	[[nodiscard]] static FString GetPath(const FString& Path);
};
