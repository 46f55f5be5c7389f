// A demo basin on level ground that records every call of the world interface.
#pragma once

#include "CoreMinimal.h"
#include "QuillmoorPatch.h"
#include "QuillmoorToolTypes.h"

struct FWorldCall
{
	FString Name;
	EAimMode Mode = EAimMode::Aim;
	FVector Eye = FVector::ZeroVector;
	FVector Direction = FVector::ZeroVector;
	FVector Point = FVector::ZeroVector;
	UPrimitiveComponent* Component = nullptr;
	EBuildTool Tool = EBuildTool::DigFill;
	double WheelSteps = 0.0;
	bool bFineSteps = false;
	double HeightDeltaCm = 0.0;
};

class ARecordingWorld : public AQuillmoorPatch
{
	UCLASS_BODY(ARecordingWorld, AQuillmoorPatch)

public:
	// The ground lies this high over the actor everywhere, cm.
	static constexpr double GroundHeightCm = 30.0;

	bool BuildWorld() override;
	bool DigAt(const FVector& Point) override;
	bool FillAt(const FVector& Point) override;
	bool OwnsComponent(UPrimitiveComponent* Component) override;
	FString GetStatusText() override;
	FVector GetViewStart() override;
	void UseNearby() override;
	void SelectTool(EBuildTool Tool) override;
	void ToggleHeightLock() override;
	bool AdjustTool(double WheelSteps, bool bFineSteps, double HeightDeltaCm) override;
	bool AimTool(EAimMode Mode, const FVector& Eye, const FVector& Direction) override;

	UPrimitiveComponent* GetGround() const;
	// Calls other than GetStatusText, which the HUD asks for every frame.
	TArray<FWorldCall> TakeCalls();
	static FString Describe(const TArray<FWorldCall>& Calls);

	TArray<FWorldCall> Calls;
	int32 StatusCalls = 0;
	FString StatusText = TEXT("status of the recording world");
	bool bAimTakes = false;
	bool bAdjustTakes = false;

protected:
	void BeginPlay() override;
};
