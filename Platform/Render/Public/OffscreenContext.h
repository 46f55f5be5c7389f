#pragma once

#include <memory>
#include <string>

/**
 * A GL 3.3 core context without a display or a surface: EGL on Mesa's software
 * device when there is one, else on the surfaceless platform. Rendering goes to
 * framebuffer objects.
 */
class FOffscreenContext
{
public:
	/** Null with a reason in OutError when no context can be made. */
	static std::unique_ptr<FOffscreenContext> Create(std::string& OutError);
	~FOffscreenContext();
	FOffscreenContext(const FOffscreenContext&) = delete;
	FOffscreenContext& operator=(const FOffscreenContext&) = delete;

	bool MakeCurrent();
	/** The GL renderer's name, for reports. */
	std::string RendererName() const;

private:
	FOffscreenContext() = default;
	void* Display = nullptr;
	void* Context = nullptr;
};
