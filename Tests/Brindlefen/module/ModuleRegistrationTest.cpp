// The module and its classes are known to the engine from static
// initialisation on: this file names none of the module's own headers.
#include "GameFramework/Actor.h"
#include "GameFramework/Character.h"
#include "GameFramework/HUD.h"
#include "Modules/ModuleManager.h"
#include "UObject/Class.h"

#include <gtest/gtest.h>

TEST(FBrindlefenModule, IsThePrimaryGameModule)
{
	EXPECT_TRUE(FModuleManager::Get().ModuleExists(TEXT("Brindlefen")));
	EXPECT_EQ(FString(FModuleManager::Get().GetPrimaryGameName()), FString(TEXT("Brindlefen")));
	IModuleInterface* Module = FModuleManager::Get().LoadModule(FName(TEXT("Brindlefen")));
	ASSERT_NE(Module, nullptr);
	EXPECT_TRUE(Module->IsGameModule());
}

TEST(FBrindlefenModule, RegistersItsClassesByName)
{
	struct FClassCase
	{
		const TCHAR* Name;
		UClass* Parent;
	};
	const FClassCase Cases[] = {
		{TEXT("QuillmoorPatch"), AActor::StaticClass()},
		{TEXT("QuillmoorWalker"), ACharacter::StaticClass()},
		{TEXT("QuillmoorHUD"), AHUD::StaticClass()},
	};
	for (const FClassCase& Case : Cases)
	{
		const UClass* Class = UClass::FindClassByName(Case.Name);
		ASSERT_NE(Class, nullptr) << Case.Name;
		EXPECT_EQ(Class->GetSuperClass(), Case.Parent) << Case.Name;
		EXPECT_NE(Class->GetConstructor(), nullptr) << Case.Name;
	}
}
