// Collision channels, responses and the collision-enabled setting.
#pragma once

#include "CoreTypes.h"

// Defines the vocabulary of collision: a channel, a response to it, and whether a body takes part
// at all. The channel's number is directly the index into the container's byte array, so the
// values must stay consecutive from zero with ECC_MAX last.
enum ECollisionChannel : int
{
	ECC_WorldStatic,
	ECC_WorldDynamic,
	ECC_Pawn,
	ECC_Visibility,
	ECC_Camera,
	ECC_PhysicsBody,
	ECC_Vehicle,
	ECC_Destructible,
	ECC_EngineTraceChannel1,
	ECC_EngineTraceChannel2,
	ECC_EngineTraceChannel3,
	ECC_EngineTraceChannel4,
	ECC_EngineTraceChannel5,
	ECC_EngineTraceChannel6,
	ECC_GameTraceChannel1,
	ECC_GameTraceChannel2,
	ECC_GameTraceChannel3,
	ECC_GameTraceChannel4,
	ECC_GameTraceChannel5,
	ECC_GameTraceChannel6,
	ECC_GameTraceChannel7,
	ECC_GameTraceChannel8,
	ECC_GameTraceChannel9,
	ECC_GameTraceChannel10,
	ECC_GameTraceChannel11,
	ECC_GameTraceChannel12,
	ECC_GameTraceChannel13,
	ECC_GameTraceChannel14,
	ECC_GameTraceChannel15,
	ECC_GameTraceChannel16,
	ECC_GameTraceChannel17,
	ECC_GameTraceChannel18,
	// The number of channels, not a channel: 14 entries before ECC_GameTraceChannel1 plus 18 game
	// channels give 32, the array's size.
	ECC_MAX,
};

enum ECollisionResponse : int
{
	ECR_Ignore,
	ECR_Overlap,
	ECR_Block,
	ECR_MAX,
};

namespace ECollisionEnabled
{
	// A 32-bit enumeration; callers store and restore it verbatim.
	enum Type : int
	{
		NoCollision,
		QueryOnly,
		PhysicsOnly,
		QueryAndPhysics,
		ProbeOnly,
		QueryAndProbe,
	};
}

// PhysicsOnly and ProbeOnly give false, as does NoCollision.
inline bool CollisionEnabledHasQuery(ECollisionEnabled::Type Enabled)
{
	return Enabled == ECollisionEnabled::QueryOnly || Enabled == ECollisionEnabled::QueryAndPhysics ||
		Enabled == ECollisionEnabled::QueryAndProbe;
}

// QueryAndProbe gives false here although it passes the query test: probing does not count as
// physics.
inline bool CollisionEnabledHasPhysics(ECollisionEnabled::Type Enabled)
{
	return Enabled == ECollisionEnabled::PhysicsOnly || Enabled == ECollisionEnabled::QueryAndPhysics;
}

// A response per channel.
struct FCollisionResponseContainer
{
	// A fresh container blocks every channel, so code that wants a quieter default must pass a
	// response to the other constructor.
	FCollisionResponseContainer() { SetAllChannels(ECR_Block); }
	explicit FCollisionResponseContainer(ECollisionResponse DefaultResponse) { SetAllChannels(DefaultResponse); }

	void SetAllChannels(ECollisionResponse Response)
	{
		for (uint8& Entry : EnumArray)
		{
			Entry = static_cast<uint8>(Response);
		}
	}
	void SetResponse(ECollisionChannel Channel, ECollisionResponse Response)
	{
		// The index is not checked: Channel must be below ECC_MAX, or the write lands outside the
		// array.
		EnumArray[Channel] = static_cast<uint8>(Response);
	}
	ECollisionResponse GetResponse(ECollisionChannel Channel) const
	{
		return static_cast<ECollisionResponse>(EnumArray[Channel]);
	}

	bool operator==(const FCollisionResponseContainer& Other) const
	{
		for (int32 Index = 0; Index < ECC_MAX; ++Index)
		{
			if (EnumArray[Index] != Other.EnumArray[Index])
			{
				return false;
			}
		}
		return true;
	}

	uint8 EnumArray[ECC_MAX];
};
