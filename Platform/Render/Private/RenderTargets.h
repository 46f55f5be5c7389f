#pragma once

#include "RenderGL.h"

/** A framebuffer with one colour texture and, when asked, a depth buffer; resized on demand. */
class FRenderTarget
{
public:
	FRenderTarget(GLenum InColorFormat, bool bInDepth, GLenum InDepthFormat = GL_DEPTH_COMPONENT24);
	~FRenderTarget();
	FRenderTarget(const FRenderTarget&) = delete;
	FRenderTarget& operator=(const FRenderTarget&) = delete;

	/** Makes the buffers Width x Height (keeping them when they are) and binds the framebuffer. */
	void Bind(int Width, int Height);

	GLuint Framebuffer() const { return Fbo; }
	GLuint ColorTexture() const { return Color; }

private:
	void Create(int Width, int Height);
	void Destroy();

	GLenum ColorFormat;
	bool bDepth;
	GLenum DepthFormat;
	GLuint Fbo = 0;
	GLuint Color = 0;
	GLuint Depth = 0;
	int CurrentWidth = 0;
	int CurrentHeight = 0;
};
