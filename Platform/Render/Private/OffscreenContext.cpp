/*
 * Sets up an OpenGL 3.3 core context through EGL without window or surface. It looks for Mesa's
 * software device first and falls back to the surfaceless platform. Create returns a context that
 * is already current, or null with a reason in OutError. With no surface there is no default
 * framebuffer, so drawing needs a framebuffer object.
 */
#include "OffscreenContext.h"

#include "RenderGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <vector>

namespace
{
// Matches whole names only: EGL_EXT_device is not found in EGL_EXT_device_base, as the next
// character is an underscore. A null list counts as empty.
bool HasExtension(const char* List, const char* Name)
{
	if (List == nullptr)
	{
		return false;
	}
	const std::size_t Length = std::strlen(Name);
	for (const char* P = List; (P = std::strstr(P, Name)) != nullptr; P += Length)
	{
		if ((P == List || P[-1] == ' ') && (P[Length] == ' ' || P[Length] == '\0'))
		{
			return true;
		}
	}
	return false;
}

/** The display of Mesa's software device, so that every machine draws the same pixels. */
EGLDisplay SoftwareDisplay()
{
	const char* Client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
	auto GetPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
	if (GetPlatformDisplay == nullptr)
	{
		return EGL_NO_DISPLAY;
	}
	// A function pointer from eglGetProcAddress does not prove support, so the extensions are
	// checked as well.
	if (HasExtension(Client, "EGL_EXT_device_enumeration") && HasExtension(Client, "EGL_EXT_platform_device"))
	{
		auto QueryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
		auto QueryDeviceString = reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(eglGetProcAddress("eglQueryDeviceStringEXT"));
		EGLint Count = 0;
		// The call with no array only asks for the number of devices; the second one fills the
		// list.
		if (QueryDevices != nullptr && QueryDeviceString != nullptr && QueryDevices(0, nullptr, &Count) && Count > 0)
		{
			std::vector<EGLDeviceEXT> Devices(static_cast<std::size_t>(Count));
			QueryDevices(Count, Devices.data(), &Count);
			for (EGLDeviceEXT Device : Devices)
			{
				if (HasExtension(QueryDeviceString(Device, EGL_EXTENSIONS), "EGL_MESA_device_software"))
				{
					return GetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, Device, nullptr);
				}
			}
		}
	}
	if (HasExtension(Client, "EGL_MESA_platform_surfaceless"))
	{
		return GetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
	}
	return EGL_NO_DISPLAY;
}
}

std::unique_ptr<FOffscreenContext> FOffscreenContext::Create(std::string& OutError)
{
	EGLDisplay Display = SoftwareDisplay();
	if (Display == EGL_NO_DISPLAY || !eglInitialize(Display, nullptr, nullptr))
	{
		OutError = "no EGL display for offscreen rendering (Mesa's EGL is needed)";
		return nullptr;
	}
	// EGL starts out with OpenGL ES as its API, so this must come before the context is created.
	if (!eglBindAPI(EGL_OPENGL_API))
	{
		OutError = "EGL cannot bind desktop OpenGL";
		eglTerminate(Display);
		return nullptr;
	}
	const EGLint Attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
		EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
	EGLContext Context = eglCreateContext(Display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, Attributes);
	if (Context == EGL_NO_CONTEXT)
	{
		OutError = "EGL cannot create an OpenGL 3.3 core context";
		eglTerminate(Display);
		return nullptr;
	}
	// From here the object owns display and context, and its destructor cleans up if MakeCurrent
	// fails; the earlier exits terminate the display themselves.
	std::unique_ptr<FOffscreenContext> Result(new FOffscreenContext());
	Result->Display = Display;
	Result->Context = Context;
	if (!Result->MakeCurrent())
	{
		OutError = "EGL cannot make the context current without a surface";
		return nullptr;
	}
	return Result;
}

FOffscreenContext::~FOffscreenContext()
{
	if (Display != nullptr)
	{
		// A context that is still current would only be marked for destruction, so it is released
		// first.
		eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
		if (Context != nullptr)
		{
			eglDestroyContext(Display, Context);
		}
		eglTerminate(Display);
	}
}

// The binding belongs to the calling thread.
bool FOffscreenContext::MakeCurrent()
{
	return eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, Context) == EGL_TRUE;
}

std::string FOffscreenContext::RendererName() const
{
	const auto* Name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
	return Name != nullptr ? Name : "";
}
