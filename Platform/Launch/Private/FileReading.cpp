/*
 * Loads whole files under a byte limit and gives a short reason on failure. ReadTextFileLimited
 * builds on ReadFileLimited and adds a check for zero bytes before making a string.
 */
#include "FileReading.h"

#include "Misc/FileHelper.h"

#include <filesystem>
#include <system_error>

namespace UE::Launch
{
	bool ReadFileLimited(const FString& Filename, int64 MaxBytes, TArray<uint8>& OutBytes, FString& OutError)
	{
		OutBytes.Reset();
		std::error_code Error;
		const std::filesystem::path Path(*Filename);
		// The error_code overloads are used so that file system failures come back as values, not
		// exceptions.
		if (!std::filesystem::exists(Path, Error))
		{
			OutError = TEXT("does not exist");
			return false;
		}
		if (!std::filesystem::is_regular_file(Path, Error))
		{
			OutError = TEXT("is not a file");
			return false;
		}
		const std::uintmax_t Size = std::filesystem::file_size(Path, Error);
		if (Error || Size > static_cast<std::uintmax_t>(MaxBytes))
		{
			OutError = Error ? FString(TEXT("cannot be read")) : FString::Printf(TEXT("is larger than %lld bytes"),
				static_cast<long long>(MaxBytes));
			return false;
		}
		// The size is tested again after loading, since the file may have grown after it was
		// measured.
		if (!FFileHelper::LoadFileToArray(OutBytes, *Filename) || OutBytes.Num() > MaxBytes)
		{
			OutBytes.Reset();
			OutError = TEXT("cannot be read");
			return false;
		}
		return true;
	}

	bool ReadTextFileLimited(const FString& Filename, int64 MaxBytes, FString& OutText, FString& OutError)
	{
		TArray<uint8> Bytes;
		if (!ReadFileLimited(Filename, MaxBytes, Bytes, OutError))
		{
			return false;
		}
		for (const uint8 Byte : Bytes)
		{
			if (Byte == 0)
			{
				OutError = TEXT("is not a text file");
				return false;
			}
		}
		// Bytes are taken as characters one for one, without conversion, so this relies on a
		// one-byte TCHAR. OutText is written only on success.
		OutText = FString(Bytes.Num(), reinterpret_cast<const TCHAR*>(Bytes.GetData()));
		return true;
	}
}
