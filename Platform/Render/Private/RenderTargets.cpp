/*
 * Owns an off-screen framebuffer and its attachments, built lazily. The constructor only stores
 * formats; the first Bind, or one with a new size, destroys the old buffers and creates fresh
 * ones. Creation, binding and destruction all need the GL context current.
 */
#include "RenderTargets.h"

#include <stdexcept>

FRenderTarget::FRenderTarget(GLenum InColorFormat, bool bInDepth, GLenum InDepthFormat)
	: ColorFormat(InColorFormat)
	, bDepth(bInDepth)
	, DepthFormat(InDepthFormat)
{
}

FRenderTarget::~FRenderTarget()
{
	Destroy();
}

void FRenderTarget::Bind(int Width, int Height)
{
	// A new size discards the old contents and may change the texture's name, so fetch
	// ColorTexture() after Bind.
	if (Fbo == 0 || Width != CurrentWidth || Height != CurrentHeight)
	{
		Destroy();
		Create(Width, Height);
	}
	glBindFramebuffer(GL_FRAMEBUFFER, Fbo);
	glViewport(0, 0, Width, Height);
}

void FRenderTarget::Create(int Width, int Height)
{
	glGenFramebuffers(1, &Fbo);
	glBindFramebuffer(GL_FRAMEBUFFER, Fbo);
	glGenTextures(1, &Color);
	glBindTexture(GL_TEXTURE_2D, Color);
	const bool bFloat = ColorFormat == GL_RGBA16F || ColorFormat == GL_R32F;
	// No data is uploaded, but GL still wants a format and type that suit the internal format.
	const GLenum Format = ColorFormat == GL_R32F ? GL_RED : GL_RGBA;
	glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(ColorFormat), Width, Height, 0, Format, bFloat ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
	// The default minifying filter expects mipmaps, and this texture has only level 0.
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Color, 0);
	if (bDepth)
	{
		glGenRenderbuffers(1, &Depth);
		glBindRenderbuffer(GL_RENDERBUFFER, Depth);
		glRenderbufferStorage(GL_RENDERBUFFER, DepthFormat, Width, Height);
		glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, Depth);
	}
	if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
	{
		throw std::runtime_error("render target incomplete");
	}
	// Recorded only after the completeness check: a failed Create leaves 0 x 0, so the next Bind
	// starts again.
	CurrentWidth = Width;
	CurrentHeight = Height;
}

void FRenderTarget::Destroy()
{
	if (Fbo != 0)
	{
		glDeleteFramebuffers(1, &Fbo);
		glDeleteTextures(1, &Color);
		if (Depth != 0)
		{
			glDeleteRenderbuffers(1, &Depth);
		}
	}
	Fbo = Color = Depth = 0;
	CurrentWidth = CurrentHeight = 0;
}
