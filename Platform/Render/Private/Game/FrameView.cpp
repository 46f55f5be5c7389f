/*
 * Feeds the renderer from the running game and names the screenshots to write. Build collects
 * world, camera and HUD into Scene, and WriteScreenshot renders that same Scene, so Build has to
 * run first for the image to show the current frame. FScreenshotSchedule touches neither: it hands
 * out file names, and an empty name means there is nothing to write.
 */
#include "FrameView.h"

#include "GameProgram.h"
#include "PngWriter.h"

#include "Camera/CameraTypes.h"
#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/Font.h"
#include "FrameDriver.h"

#include <filesystem>
#include <system_error>

void FillHud(const UCanvas& Canvas, FRenderHud& Out)
{
	Out.CanvasWidth = Canvas.ClipX;
	Out.CanvasHeight = Canvas.ClipY;
	Out.Lines.clear();
	Out.Texts.clear();
	for (const FCanvasDrawCall& Call : Canvas.GetDrawCalls())
	{
		const FRenderColor Color{Call.Color.R, Call.Color.G, Call.Color.B, Call.Color.A};
		switch (Call.Kind)
		{
		case ECanvasDrawKind::Line:
			Out.Lines.push_back({static_cast<float>(Call.Start.X), static_cast<float>(Call.Start.Y), static_cast<float>(Call.End.X),
				static_cast<float>(Call.End.Y), Color, Call.Thickness});
			break;
		case ECanvasDrawKind::Text:
		{
			// A text without a font of its own is drawn in the engine's medium font.
			const UFont* Font = Call.Font != nullptr ? Call.Font : UEngine::GetMediumFont();
			Out.Texts.push_back({std::string(*Call.Text), Color, static_cast<float>(Call.Start.X), static_cast<float>(Call.Start.Y), Call.Scale,
				Font->GetMaxCharHeight()});
			break;
		}
		// End holds the rectangle's size here, not its far corner: Start (10, 20) with End (100,
		// 8) gives a line from (10, 24) to (110, 24), 8 thick.
		case ECanvasDrawKind::Rect:
			// A filled rectangle as one thick line across its middle.
			Out.Lines.push_back({static_cast<float>(Call.Start.X), static_cast<float>(Call.Start.Y + Call.End.Y * 0.5),
				static_cast<float>(Call.Start.X + Call.End.X), static_cast<float>(Call.Start.Y + Call.End.Y * 0.5), Color,
				static_cast<float>(Call.End.Y)});
			break;
		}
	}
}

FFrameView::FFrameView(const FProgramOptions& Options)
{
	if (Options.ViewLocation.IsSet())
	{
		// The location alone decides: a rotation given without one is not used.
		bFixedView = true;
		const FVector& L = Options.ViewLocation.GetValue();
		FixedCamera.Location = {static_cast<float>(L.X), static_cast<float>(L.Y), static_cast<float>(L.Z)};
		FixedCamera.Pitch = static_cast<float>(Options.ViewRotation.Pitch);
		FixedCamera.Yaw = static_cast<float>(Options.ViewRotation.Yaw);
	}
}

bool FFrameView::Build(const FFrameDriver& Driver)
{
	const UWorld* GameWorld = Driver.GetWorld();
	if (GameWorld == nullptr)
	{
		return false;
	}
	World.Gather(*GameWorld, Scene);
	FMinimalViewInfo View;
	if (bFixedView)
	{
		// The fixed view wins over the player's; its roll and field of view stay at
		// FRenderCamera's defaults.
		Scene.Camera = FixedCamera;
	}
	else if (Driver.GetPlayerView(View))
	{
		Scene.Camera.Location = {static_cast<float>(View.Location.X), static_cast<float>(View.Location.Y), static_cast<float>(View.Location.Z)};
		Scene.Camera.Pitch = static_cast<float>(View.Rotation.Pitch);
		Scene.Camera.Yaw = static_cast<float>(View.Rotation.Yaw);
		Scene.Camera.Roll = static_cast<float>(View.Rotation.Roll);
		Scene.Camera.FovDegrees = View.FOV;
	}
	if (const UCanvas* Canvas = Driver.GetCanvas())
	{
		FillHud(*Canvas, Scene.Hud);
	}
	return true;
}

FScreenshotSchedule::FScreenshotSchedule(const FProgramOptions& Options)
	: File(Options.ScreenshotFile)
	, Times(Options.ScreenshotTimes)
{
}

FString FScreenshotSchedule::NameFor(double Time) const
{
	if (Times.Num() <= 1)
	{
		return File;
	}
	// Several times: the time goes before the extension, "shot-2.5.png".
	const std::filesystem::path Path(*File);
	// "out/shot.png" at 2.5 becomes "out/shot-2.5.png", and a name without an extension gets
	// ".png".
	const std::string Stem = (Path.parent_path() / Path.stem()).string();
	const std::string Extension = Path.has_extension() ? Path.extension().string() : std::string(".png");
	return FString((Stem + *FString::Printf(TEXT("-%g"), Time) + Extension).c_str());
}

FString FScreenshotSchedule::DueAfter(double GameTime)
{
	// Next only moves forward, so the times have to be ascending. The small tolerance keeps a time
	// from slipping to the next frame when summed frame times end a rounding error short of it.
	if (File.IsEmpty() || Next >= Times.Num() || GameTime < Times[Next] - 1e-9)
	{
		return FString();
	}
	// Taken before the loop moves Next on. With times 1, 1.01 and 2, a frame ending at 1.02
	// returns the name for 1, and Next then stands at 2.
	const double Time = Times[Next];
	// Times passed within one frame are written once, under the first.
	while (Next < Times.Num() && GameTime >= Times[Next] - 1e-9)
	{
		++Next;
	}
	return NameFor(Time);
}

FString FScreenshotSchedule::AtEnd() const
{
	return Times.Num() == 0 ? File : FString();
}

bool WriteScreenshot(FFrameView& View, int32 Width, int32 Height, const FString& File, FString& OutError)
{
	std::vector<std::uint8_t> Image;
	// A screenshot shows the scene's exposure settled, whatever came before.
	View.Renderer.RenderToImage(View.Scene, Width, Height, -1.f, Image);
	const std::filesystem::path Path(*File);
	std::error_code Ignored;
	if (Path.has_parent_path())
	{
		// A failure here is not reported by itself: without the directory the write below fails
		// and sets OutError.
		std::filesystem::create_directories(Path.parent_path(), Ignored);
	}
	if (!WritePng(Path.string(), Width, Height, Image))
	{
		OutError = FString::Printf(TEXT("cannot write the screenshot '%s'"), *File);
		return false;
	}
	return true;
}
