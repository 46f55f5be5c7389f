/*
 * Holds the project directory and cuts path strings into parts. The directory is stored with
 * forward slashes and one at the end, so subfolder names can be appended directly. The splitting
 * functions work on text alone and accept both kinds of slash; the existence tests ask the file
 * system.
 */
#include "Misc/Paths.h"

#include <filesystem>
#include <system_error>

namespace
{
	FString WithTrailingSlash(FString Directory)
	{
		FPaths::NormalizeFilename(Directory);
		if (Directory.IsEmpty() || !Directory.EndsWith("/"))
		{
			Directory.AppendChar('/');
		}
		return Directory;
	}

	FString& ProjectDirectory()
	{
		// Runs once, at first use: a later change of working directory does not move the project
		// directory. If the lookup fails, it becomes "./".
		static FString Directory = [] {
			std::error_code Error;
			const std::filesystem::path Current = std::filesystem::current_path(Error);
			return WithTrailingSlash(FString(Error ? "." : Current.c_str()));
		}();
		return Directory;
	}

	int32 LastSeparator(const FString& Path)
	{
		int32 Slash = INDEX_NONE;
		int32 Backslash = INDEX_NONE;
		Path.FindLastChar('/', Slash);
		Path.FindLastChar('\\', Backslash);
		// INDEX_NONE lies below every real index, so the later separator wins and INDEX_NONE
		// remains if there is none.
		return Slash > Backslash ? Slash : Backslash;
	}
}

FString FPaths::ProjectDir()
{
	return ProjectDirectory();
}

FString FPaths::ProjectContentDir()
{
	return ProjectDirectory() + "Content/";
}

FString FPaths::ProjectSavedDir()
{
	return ProjectDirectory() + "Saved/";
}

void FPaths::SetProjectDir(const FString& Directory)
{
	ProjectDirectory() = WithTrailingSlash(Directory);
}

bool FPaths::FileExists(const FString& Filename)
{
	// With an error code the test returns false on failure instead of throwing.
	std::error_code Error;
	return std::filesystem::is_regular_file(std::filesystem::path(*Filename), Error);
}

bool FPaths::DirectoryExists(const FString& Directory)
{
	std::error_code Error;
	return std::filesystem::is_directory(std::filesystem::path(*Directory), Error);
}

bool FPaths::IsRelative(const FString& Path)
{
	return !Path.StartsWith("/") && !Path.StartsWith("\\");
}

FString FPaths::ConvertRelativePathToFull(const FString& Path)
{
	std::error_code Error;
	// Relative paths start from the working directory, not the project directory. "." and ".." are
	// folded as text, without following symbolic links.
	const std::filesystem::path Full = std::filesystem::absolute(std::filesystem::path(*Path), Error).lexically_normal();
	return Error ? Path : FString(Full.c_str());
}

void FPaths::NormalizeFilename(FString& Path)
{
	Path.ReplaceInline("\\", "/");
}

FString FPaths::GetCleanFilename(const FString& Path)
{
	// Without a separator this is RightChop(0), the whole path.
	return Path.RightChop(LastSeparator(Path) + 1);
}

FString FPaths::GetBaseFilename(const FString& Path, bool bRemovePath)
{
	const FString Name = bRemovePath ? GetCleanFilename(Path) : Path;
	int32 Dot = INDEX_NONE;
	// A dot before the last separator belongs to a directory: with the path kept, "v1.2/readme"
	// stays whole, while "Maps/Town.umap" becomes "Maps/Town".
	if (!Name.FindLastChar('.', Dot) || Dot < LastSeparator(Name))
	{
		return Name;
	}
	return Name.Left(Dot);
}

FString FPaths::GetExtension(const FString& Path, bool bIncludeDot)
{
	const FString Name = GetCleanFilename(Path);
	int32 Dot = INDEX_NONE;
	if (!Name.FindLastChar('.', Dot))
	{
		return FString();
	}
	// Just the last dot counts: "a.tar.gz" gives "gz", or ".gz" with the dot.
	return Name.RightChop(bIncludeDot ? Dot : Dot + 1);
}

FString FPaths::GetPath(const FString& Path)
{
	const int32 Separator = LastSeparator(Path);
	return Separator == INDEX_NONE ? FString() : Path.Left(Separator);
}
