#pragma once

#include "RenderGL.h"

#include <string>
#include <string_view>
#include <unordered_map>

/** One linked GL program; throws std::runtime_error with the compiler's log on failure. */
class FShaderProgram
{
public:
	FShaderProgram(const char* Name, const std::string& VertexSource, const std::string& FragmentSource);
	~FShaderProgram();
	FShaderProgram(const FShaderProgram&) = delete;
	FShaderProgram& operator=(const FShaderProgram&) = delete;

	void Use() const;
	/** -1 when the program has no such uniform (the compiler may drop unused ones). Name must be a literal. */
	GLint Uniform(const char* Name);

private:
	GLuint Program = 0;
	std::unordered_map<std::string_view, GLint> Locations;
};
