/*
 * Holds a fixed table of named collision presets and looks them up by name. The table is built
 * once, on the first lookup, and later lookups copy a template out of it through the single shared
 * profile object. Each template pairs an enabled state and an object type with one response for
 * all channels; only the pawn entry then changes a single channel.
 */
#include "Engine/CollisionProfile.h"

const FName UCollisionProfile::NoCollision_ProfileName(TEXT("NoCollision"));
const FName UCollisionProfile::BlockAll_ProfileName(TEXT("BlockAll"));
const FName UCollisionProfile::BlockAllDynamic_ProfileName(TEXT("BlockAllDynamic"));
const FName UCollisionProfile::OverlapAll_ProfileName(TEXT("OverlapAll"));
const FName UCollisionProfile::OverlapAllDynamic_ProfileName(TEXT("OverlapAllDynamic"));
const FName UCollisionProfile::PhysicsActor_ProfileName(TEXT("PhysicsActor"));
const FName UCollisionProfile::Pawn_ProfileName(TEXT("Pawn"));
const FName UCollisionProfile::CustomCollisionProfileName(TEXT("Custom"));

namespace
{
	FCollisionProfileTemplate MakeTemplate(const TCHAR* Name, ECollisionEnabled::Type Enabled, ECollisionChannel ObjectType,
		ECollisionResponse Response)
	{
		FCollisionProfileTemplate Template;
		Template.Name = FName(Name);
		Template.CollisionEnabled = Enabled;
		Template.ObjectType = ObjectType;
		// Every channel gets the same response, so a preset that differs on one channel must
		// override it after this call, as the Pawn entry does.
		Template.ResponseToChannels.SetAllChannels(Response);
		return Template;
	}

	const TArray<FCollisionProfileTemplate>& Profiles()
	{
		// Being local to the function, the table does not depend on the order in which statics of
		// other source files are constructed.
		static const TArray<FCollisionProfileTemplate> Table = [] {
			TArray<FCollisionProfileTemplate> Result;
			Result.Add(MakeTemplate(TEXT("NoCollision"), ECollisionEnabled::NoCollision, ECC_WorldStatic, ECR_Ignore));
			Result.Add(MakeTemplate(TEXT("BlockAll"), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block));
			Result.Add(
				MakeTemplate(TEXT("BlockAllDynamic"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block));
			Result.Add(MakeTemplate(TEXT("OverlapAll"), ECollisionEnabled::QueryOnly, ECC_WorldStatic, ECR_Overlap));
			Result.Add(
				MakeTemplate(TEXT("OverlapAllDynamic"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap));
			Result.Add(MakeTemplate(TEXT("PhysicsActor"), ECollisionEnabled::QueryAndPhysics, ECC_PhysicsBody, ECR_Block));
			// The player's capsule: solid to the world, transparent to visibility
			// traces, so aiming and sampling traces pass through the player.
			FCollisionProfileTemplate Pawn = MakeTemplate(TEXT("Pawn"), ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECR_Block);
			Pawn.ResponseToChannels.SetResponse(ECC_Visibility, ECR_Ignore);
			Result.Add(Pawn);
			return Result;
		}();
		return Table;
	}
}

UCollisionProfile* UCollisionProfile::Get()
{
	static UCollisionProfile Profile;
	return &Profile;
}

bool UCollisionProfile::GetProfileTemplate(FName ProfileName, FCollisionProfileTemplate& OutTemplate) const
{
	// A name without an entry, such as Custom, returns false and leaves OutTemplate as the caller
	// passed it.
	for (const FCollisionProfileTemplate& Template : Profiles())
	{
		if (Template.Name == ProfileName)
		{
			OutTemplate = Template;
			return true;
		}
	}
	return false;
}
