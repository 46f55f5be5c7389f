/*
 * Loads and saves whole files as raw bytes, with no text conversion. Both loads read through
 * ReadWhole into a local array, so Result gets the complete content or, on failure, is emptied.
 * Both saves go through WriteWhole, which replaces an existing file.
 */
#include "Misc/FileHelper.h"

#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace
{
	struct FFileCloser
	{
		void operator()(std::FILE* File) const { std::fclose(File); }
	};

	using FFilePtr = std::unique_ptr<std::FILE, FFileCloser>;

	bool ReadWhole(const TCHAR* Filename, TArray<uint8>& Out)
	{
		if (!Filename)
		{
			return false;
		}
		FFilePtr File(std::fopen(Filename, "rb"));
		if (!File)
		{
			return false;
		}
		struct stat Info;
		// Opening a directory for reading can succeed, so directories are turned away here.
		if (fstat(fileno(File.get()), &Info) != 0 || S_ISDIR(Info.st_mode))
		{
			return false;
		}
		// The size is just a hint for reserving; pipes and files that report size 0 are still read
		// below.
		if (S_ISREG(Info.st_mode) && Info.st_size > 0 && Info.st_size < MAX_int32)
		{
			Out.Reserve(static_cast<int32>(Info.st_size));
		}
		// Read to the end rather than trusting the size: the file may change meanwhile.
		uint8 Chunk[65536];
		for (;;)
		{
			const SIZE_T Read = std::fread(Chunk, 1, sizeof(Chunk), File.get());
			// Tested in 64 bits before appending, so the count stays within int32.
			if (static_cast<int64>(Out.Num()) + static_cast<int64>(Read) > MAX_int32)
			{
				return false;
			}
			Out.Append(Chunk, static_cast<int32>(Read));
			// A short read means end of file or an error, and ferror tells which.
			if (Read < sizeof(Chunk))
			{
				return !std::ferror(File.get());
			}
		}
	}

	bool WriteWhole(const TCHAR* Filename, const void* Data, SIZE_T Size)
	{
		if (!Filename)
		{
			return false;
		}
		FFilePtr File(std::fopen(Filename, "wb"));
		if (!File)
		{
			return false;
		}
		const bool bWritten = std::fwrite(Data, 1, Size, File.get()) == Size;
		// fclose writes out buffered data, so a full disk may show up only here. It stands first
		// so that the file is closed after a failed write too, and release keeps the deleter from
		// closing it twice.
		return std::fclose(File.release()) == 0 && bWritten;
	}
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags)
{
	(void)Flags;
	TArray<uint8> Loaded;
	if (!ReadWhole(Filename, Loaded))
	{
		Result.Empty();
		return false;
	}
	Result = MoveTemp(Loaded);
	return true;
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename)
{
	TArray<uint8> Bytes;
	if (!ReadWhole(Filename, Bytes))
	{
		Result.Empty();
		return false;
	}
	Result = FString(Bytes.Num(), reinterpret_cast<const TCHAR*>(Bytes.GetData()));
	return true;
}

bool FFileHelper::SaveArrayToFile(TArrayView<const uint8> Array, const TCHAR* Filename)
{
	return WriteWhole(Filename, Array.GetData(), static_cast<SIZE_T>(Array.Num()));
}

bool FFileHelper::SaveStringToFile(const FString& String, const TCHAR* Filename)
{
	return WriteWhole(Filename, *String, static_cast<SIZE_T>(String.Len()));
}
