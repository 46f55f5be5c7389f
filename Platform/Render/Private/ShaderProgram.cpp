/*
 * Builds a GL program from two source strings and looks up its uniforms by name. Both stages
 * compile before linking, and any failure throws with the driver's log. Locations are asked for
 * once and then kept, as they are fixed after linking.
 */
#include "ShaderProgram.h"

#include <stdexcept>

namespace
{
GLuint CompileStage(const char* Name, GLenum Stage, const std::string& Source)
{
	const GLuint Shader = glCreateShader(Stage);
	const char* Text = Source.c_str();
	glShaderSource(Shader, 1, &Text, nullptr);
	glCompileShader(Shader);
	GLint bOk = GL_FALSE;
	glGetShaderiv(Shader, GL_COMPILE_STATUS, &bOk);
	if (!bOk)
	{
		char Log[4096] = {};
		glGetShaderInfoLog(Shader, sizeof(Log), nullptr, Log);
		glDeleteShader(Shader);
		throw std::runtime_error(std::string("shader ") + Name + (Stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + Log);
	}
	return Shader;
}
}

FShaderProgram::FShaderProgram(const char* Name, const std::string& VertexSource, const std::string& FragmentSource)
{
	const GLuint Vertex = CompileStage(Name, GL_VERTEX_SHADER, VertexSource);
	const GLuint Fragment = CompileStage(Name, GL_FRAGMENT_SHADER, FragmentSource);
	Program = glCreateProgram();
	glAttachShader(Program, Vertex);
	glAttachShader(Program, Fragment);
	glLinkProgram(Program);
	// Attached shaders are only marked for deletion and go when the program does.
	glDeleteShader(Vertex);
	glDeleteShader(Fragment);
	GLint bOk = GL_FALSE;
	glGetProgramiv(Program, GL_LINK_STATUS, &bOk);
	if (!bOk)
	{
		char Log[4096] = {};
		glGetProgramInfoLog(Program, sizeof(Log), nullptr, Log);
		// The destructor does not run when a constructor throws, so the program is released here.
		glDeleteProgram(Program);
		throw std::runtime_error(std::string("shader ") + Name + " (link): " + Log);
	}
}

FShaderProgram::~FShaderProgram()
{
	glDeleteProgram(Program);
}

// Call before setting uniforms, because glUniform calls act on the program in use.
void FShaderProgram::Use() const
{
	glUseProgram(Program);
}

GLint FShaderProgram::Uniform(const char* Name)
{
	const auto Found = Locations.find(Name);
	if (Found != Locations.end())
	{
		return Found->second;
	}
	const GLint Location = glGetUniformLocation(Program, Name);
	// Missing uniforms are remembered as -1 too, which glUniform calls ignore. The key is a view
	// and not a copy, so the text of Name must outlive the program.
	Locations.emplace(Name, Location);
	return Location;
}
