/*
 * Runs one game world frame by frame, with game time and real time passed in by the caller instead
 * of measured. The constructor makes the world, viewport and canvas; after that a game mode must
 * exist before the local player logs in, and play starts after both, which is the order StartGame
 * keeps. Input and view calls act on the first local player controller and return false when there
 * is none. Step then moves the clock, handles input, ticks the world and draws the HUD.
 */
#include "FrameDriver.h"

#include "Camera/CameraComponent.h"
#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "UObject/Package.h"

namespace
{
	void SetError(FString* OutError, const FString& Message)
	{
		if (OutError)
		{
			*OutError = Message;
		}
	}

	// NaN, infinite and negative times become 0, so a bad value holds a clock still for the frame
	// but can't turn it back or spoil its sum.
	double SaneTime(double Seconds)
	{
		return FMath::IsFinite(Seconds) && Seconds > 0.0 ? Seconds : 0.0;
	}
}

FFrameDriver::FFrameDriver(int32 InCanvasSizeX, int32 InCanvasSizeY)
	: CanvasSizeX(InCanvasSizeX)
	, CanvasSizeY(InCanvasSizeY)
{
	if (!GEngine)
	{
		// The engine object lives for the process, beyond every world.
		GEngine = NewObject<UEngine>(GetTransientPackage(), FName(TEXT("GameEngine")));
	}
	World = UWorld::CreateWorld(EWorldType::Game);
	Viewport = NewObject<UGameViewportClient>(World, FName(TEXT("GameViewport")));
	World->GameViewport = Viewport;
	Canvas = NewObject<UCanvas>(World, FName(TEXT("HUDCanvas")));
	// Comes last because it writes to both the canvas and the viewport.
	SetCanvasSize(InCanvasSizeX, InCanvasSizeY);
}

FFrameDriver::~FFrameDriver()
{
	World->DestroyWorld();
}

bool FFrameDriver::StartGame(UClass* GameModeClass, FString* OutError)
{
	if (!SpawnGameMode(GameModeClass, OutError) || !LoginLocalPlayer(OutError))
	{
		return false;
	}
	StartPlay();
	return true;
}

AGameModeBase* FFrameDriver::SpawnGameMode(UClass* GameModeClass, FString* OutError)
{
	if (!GameModeClass || !GameModeClass->IsChildOf(AGameModeBase::StaticClass()))
	{
		SetError(OutError, TEXT("no game mode class given"));
		return nullptr;
	}
	AGameModeBase* GameMode = Cast<AGameModeBase>(World->SpawnActor(GameModeClass));
	if (!GameMode)
	{
		SetError(OutError, FString::Printf(TEXT("the game mode %s could not be spawned"), *GameModeClass->GetName()));
		return nullptr;
	}
	World->AuthorityGameMode = GameMode;
	FString InitError;
	GameMode->InitGame(World->GetName(), FString(), InitError);
	if (!InitError.IsEmpty())
	{
		SetError(OutError, InitError);
		return nullptr;
	}
	return GameMode;
}

APlayerController* FFrameDriver::LoginLocalPlayer(FString* OutError)
{
	AGameModeBase* GameMode = GetGameMode();
	if (!GameMode)
	{
		SetError(OutError, TEXT("there is no game mode to log in to"));
		return nullptr;
	}
	FString LoginError;
	APlayerController* Player = GameMode->Login(FString(), LoginError);
	if (!Player)
	{
		SetError(OutError, LoginError.IsEmpty() ? FString(TEXT("the login failed")) : LoginError);
		return nullptr;
	}
	// Marked local before PostLogin, so that code run from there can already find this player by
	// looking for a local controller.
	Player->SetAsLocalPlayerController();
	GameMode->PostLogin(Player);
	return Player;
}

// Without a game mode the world begins play directly, so the driver can also run a bare world.
void FFrameDriver::StartPlay()
{
	if (AGameModeBase* GameMode = GetGameMode())
	{
		GameMode->StartPlay();
	}
	else
	{
		World->NotifyBeginPlay();
	}
}

bool FFrameDriver::Press(const FKey& Key)
{
	APlayerController* Player = GetPlayerController();
	return Player && Player->InputKey(Key, IE_Pressed);
}

bool FFrameDriver::Release(const FKey& Key)
{
	APlayerController* Player = GetPlayerController();
	return Player && Player->InputKey(Key, IE_Released);
}

bool FFrameDriver::Click(const FKey& Key)
{
	// Both events are sent with no Step between them, so they fall in the same frame.
	return Press(Key) && Release(Key);
}

bool FFrameDriver::MouseMove(float DeltaX, float DeltaY)
{
	APlayerController* Player = GetPlayerController();
	return Player && Player->InputAxis(EKeys::MouseX, DeltaX) && Player->InputAxis(EKeys::MouseY, DeltaY);
}

bool FFrameDriver::Wheel(float Steps)
{
	APlayerController* Player = GetPlayerController();
	return Player && Player->InputAxis(EKeys::MouseWheelAxis, Steps);
}

bool FFrameDriver::SetControlRotation(const FRotator& Rotation)
{
	APlayerController* Player = GetPlayerController();
	if (!Player)
	{
		return false;
	}
	Player->SetControlRotation(Rotation);
	Player->UpdatePawnToControlRotation();
	return true;
}

bool FFrameDriver::LookAt(const FVector& Point)
{
	APlayerController* Player = GetPlayerController();
	if (!Player)
	{
		return false;
	}
	FVector Eye;
	FRotator Ignored;
	Player->GetPlayerViewPoint(Eye, Ignored);
	const FVector Toward = Point - Eye;
	// A point at the eye gives no direction, so the rotation stays as it was.
	if (Toward.IsNearlyZero())
	{
		return false;
	}
	const FRotator Look = Toward.Rotation();
	return SetControlRotation(FRotator(Look.Pitch, Look.Yaw, 0.0));
}

void FFrameDriver::Step(float GameDt, double RealDt)
{
	const float Dt = static_cast<float>(SaneTime(GameDt));
	const double Real = SaneTime(RealDt);
	// Moved before input and ticking, so that code in either which reads the platform clock sees
	// this frame's time.
	FPlatformTime::AdvanceSeconds(Real);
	for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
	{
		APlayerController* Player = It->Get();
		if (Player && Player->IsLocalController())
		{
			// Input goes ahead of the world's tick so that actors can act on it in this frame, not
			// the next.
			Player->TickPlayerInput(Dt, false);
		}
	}
	const double RealBefore = World->RealTimeSeconds;
	World->Tick(LEVELTICK_All, Dt);
	// Replaces whatever the tick did to RealTimeSeconds: with GameDt 0.5 and RealDt 0.25, the
	// world's real time ends 0.25 later while GameTime grows by 0.5.
	World->RealTimeSeconds = RealBefore + Real;
	DrawHUD();
	GameTime += Dt;
	++FrameCount;
}

void FFrameDriver::RunFor(double Seconds, float FrameDt)
{
	// The negated test also turns away NaN. A frame time of 0 would never reduce Left, and the
	// loop would not end.
	if (!(FrameDt > 0.0f))
	{
		return;
	}
	// Whole frames; the last one is shortened so the total is exact.
	double Left = SaneTime(Seconds);
	// 0.05 seconds at 0.02 a frame run as 0.02, 0.02 and 0.01. Left loses the float that was
	// really stepped, so rounding is made up in later frames, and a remainder of 1e-9 or less is
	// dropped.
	while (Left > 1e-9)
	{
		const float Dt = static_cast<float>(FMath::Min(Left, static_cast<double>(FrameDt)));
		Step(Dt);
		Left -= Dt;
	}
}

// Negative sizes become 0. The size is stored because DrawHUD initialises the canvas from it again
// every frame.
void FFrameDriver::SetCanvasSize(int32 SizeX, int32 SizeY)
{
	CanvasSizeX = FMath::Max(0, SizeX);
	CanvasSizeY = FMath::Max(0, SizeY);
	Canvas->Init(CanvasSizeX, CanvasSizeY);
	Viewport->SetViewportSize(FVector2D(CanvasSizeX, CanvasSizeY));
}

void FFrameDriver::DrawHUD()
{
	Canvas->Init(CanvasSizeX, CanvasSizeY);
	APlayerController* Player = GetPlayerController();
	AHUD* HUD = Player ? Player->GetHUD() : nullptr;
	if (IsValid(HUD))
	{
		HUD->SetCanvas(Canvas);
		HUD->PostRender();
		// Drawing belongs to the frame: outside it the HUD has no canvas.
		HUD->SetCanvas(nullptr);
	}
}

AGameModeBase* FFrameDriver::GetGameMode() const
{
	AGameModeBase* GameMode = World->GetAuthGameMode();
	return IsValid(GameMode) ? GameMode : nullptr;
}

APlayerController* FFrameDriver::GetPlayerController() const
{
	for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
	{
		APlayerController* Player = It->Get();
		if (Player && Player->IsLocalController())
		{
			return Player;
		}
	}
	return nullptr;
}

AHUD* FFrameDriver::GetHUD() const
{
	APlayerController* Player = GetPlayerController();
	AHUD* HUD = Player ? Player->GetHUD() : nullptr;
	return IsValid(HUD) ? HUD : nullptr;
}

bool FFrameDriver::GetPlayerView(FMinimalViewInfo& OutView) const
{
	APlayerController* Player = GetPlayerController();
	if (!Player)
	{
		return false;
	}
	if (APawn* Pawn = Player->GetPawn())
	{
		if (UCameraComponent* Camera = Pawn->FindComponentByClass<UCameraComponent>())
		{
			Camera->GetCameraView(0.0f, OutView);
			return true;
		}
	}
	// Only location and rotation are written on this path; the other fields of OutView keep what
	// the caller put there.
	Player->GetPlayerViewPoint(OutView.Location, OutView.Rotation);
	return true;
}
