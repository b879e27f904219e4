/*
 * Stands between the program and the graphics driver by defining gl and glX functions under the
 * driver's own names, so that calls made by those names arrive here first. Each wrapper looks up
 * the real definition on its first call, keeps the pointer in a static of its own, and passes its
 * arguments on unchanged with a GameMemory::Outside object alive until the driver returns. The
 * wrappers share no state and add no order of calls beyond what OpenGL itself asks.
 */
#include "core/OutsideGraphics.h"

#include "core/GameMemory.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The driver's own definition, the next one after the program's in the order the libraries were loaded.
void* driverFunction(const char* name) {
    // Needed here as well as in the wrappers: they initialise their static before making their own
    // Outside, so the lookup would otherwise run without one. It also spans the error message
    // below.
    GameMemory::Outside outside;
    // RTLD_NEXT starts the search past the object this code is in. A search from the beginning
    // could find the wrapper itself, which would then call itself without end.
    void* found = dlsym(RTLD_NEXT, name);
    // Stopping here keeps a null pointer from being stored and called. The test comes with a
    // function's first use, not at program start, so a missing function that is never called goes
    // unnoticed.
    if (found == nullptr) {
        std::fprintf(stderr, "pellimor: the graphics library has no %s\n", name);
        std::abort();
    }
    return found;
}

}  // namespace

int OutsideGraphics::functions() {
    // Counted by hand and checked by nothing here: 30 gl functions up to glViewport, 7 glX
    // functions and 4 gl queries at the end make 41. Adding or removing a wrapper must change it
    // too.
    return 41;
}

// The C linkage gives the plain symbol name that callers link against, so name and parameters must
// stay exactly as the GL headers declare them.
extern "C" void glBindTexture(GLenum target, GLuint texture) {
    // The static is filled once, even if two threads make the first call together, and later calls
    // skip the lookup. The cast must repeat the wrapper's parameter list and the name in quotes
    // must be the wrapper's own: dlsym gives an untyped pointer, so the compiler notices neither
    // mistake.
    static const auto driver = reinterpret_cast<void (*)(GLenum, GLuint)>(driverFunction("glBindTexture"));
    // A named local, so it lasts until the closing brace; an unnamed temporary would be gone
    // before the driver is called.
    GameMemory::Outside outside;
    driver(target, texture);
}

extern "C" void glBlendFunc(GLenum s, GLenum d) {
    static const auto driver = reinterpret_cast<void (*)(GLenum, GLenum)>(driverFunction("glBlendFunc"));
    GameMemory::Outside outside;
    driver(s, d);
}

extern "C" void glClear(GLbitfield mask) {
    static const auto driver = reinterpret_cast<void (*)(GLbitfield)>(driverFunction("glClear"));
    GameMemory::Outside outside;
    driver(mask);
}

extern "C" void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    static const auto driver =
        reinterpret_cast<void (*)(GLclampf, GLclampf, GLclampf, GLclampf)>(driverFunction("glClearColor"));
    GameMemory::Outside outside;
    driver(r, g, b, a);
}

extern "C" void glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    static const auto driver =
        reinterpret_cast<void (*)(GLint, GLenum, GLsizei, const GLvoid*)>(driverFunction("glColorPointer"));
    GameMemory::Outside outside;
    // With no buffer object bound, the driver only notes the address here and reads the array when
    // something is drawn, so the caller's array must outlive this call. The same holds for
    // glTexCoordPointer and glVertexPointer.
    driver(size, type, stride, pointer);
}

extern "C" void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                                    GLsizei width, GLsizei height) {
    static const auto driver = reinterpret_cast<void (*)(GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei)>(
        driverFunction("glCopyTexSubImage2D"));
    GameMemory::Outside outside;
    // The offsets are a place in the texture, x and y one in the framebuffer. All four are GLint,
    // so swapping them would compile without a word.
    driver(target, level, xoffset, yoffset, x, y, width, height);
}

extern "C" void glDeleteTextures(GLsizei n, const GLuint* textures) {
    static const auto driver = reinterpret_cast<void (*)(GLsizei, const GLuint*)>(driverFunction("glDeleteTextures"));
    GameMemory::Outside outside;
    driver(n, textures);
}

extern "C" void glDisable(GLenum cap) {
    static const auto driver = reinterpret_cast<void (*)(GLenum)>(driverFunction("glDisable"));
    GameMemory::Outside outside;
    driver(cap);
}

extern "C" void glDisableClientState(GLenum cap) {
    static const auto driver = reinterpret_cast<void (*)(GLenum)>(driverFunction("glDisableClientState"));
    GameMemory::Outside outside;
    driver(cap);
}

extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static const auto driver = reinterpret_cast<void (*)(GLenum, GLint, GLsizei)>(driverFunction("glDrawArrays"));
    GameMemory::Outside outside;
    // This is where arrays given by pointer are read: first 4 and count 6 take vertices 4 to 9
    // from each enabled array.
    driver(mode, first, count);
}

extern "C" void glEnable(GLenum cap) {
    static const auto driver = reinterpret_cast<void (*)(GLenum)>(driverFunction("glEnable"));
    GameMemory::Outside outside;
    driver(cap);
}

extern "C" void glEnableClientState(GLenum cap) {
    static const auto driver = reinterpret_cast<void (*)(GLenum)>(driverFunction("glEnableClientState"));
    GameMemory::Outside outside;
    driver(cap);
}

extern "C" void glFlush() {
    static const auto driver = reinterpret_cast<void (*)()>(driverFunction("glFlush"));
    GameMemory::Outside outside;
    driver();
}

extern "C" void glGenTextures(GLsizei n, GLuint* textures) {
    static const auto driver = reinterpret_cast<void (*)(GLsizei, GLuint*)>(driverFunction("glGenTextures"));
    GameMemory::Outside outside;
    // The driver writes n names into the caller's array, which must have room for them.
    driver(n, textures);
}

extern "C" void glGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, GLvoid* pixels) {
    static const auto driver =
        reinterpret_cast<void (*)(GLenum, GLint, GLenum, GLenum, GLvoid*)>(driverFunction("glGetTexImage"));
    GameMemory::Outside outside;
    // The driver writes the whole image through pixels and is told no size, so the caller must
    // provide enough: 64 by 64 texels of four bytes each need 16384 bytes.
    driver(target, level, format, type, pixels);
}

extern "C" void glLoadIdentity() {
    static const auto driver = reinterpret_cast<void (*)()>(driverFunction("glLoadIdentity"));
    GameMemory::Outside outside;
    driver();
}

extern "C" void glLoadMatrixf(const GLfloat* m) {
    static const auto driver = reinterpret_cast<void (*)(const GLfloat*)>(driverFunction("glLoadMatrixf"));
    GameMemory::Outside outside;
    // Reads 16 floats, column after column; the length is not passed, so a shorter array would be
    // overrun.
    driver(m);
}

extern "C" void glMatrixMode(GLenum mode) {
    static const auto driver = reinterpret_cast<void (*)(GLenum)>(driverFunction("glMatrixMode"));
    GameMemory::Outside outside;
    driver(mode);
}

extern "C" void glPopAttrib() {
    static const auto driver = reinterpret_cast<void (*)()>(driverFunction("glPopAttrib"));
    GameMemory::Outside outside;
    driver();
}

extern "C" void glPopClientAttrib() {
    static const auto driver = reinterpret_cast<void (*)()>(driverFunction("glPopClientAttrib"));
    GameMemory::Outside outside;
    // Client state has a stack apart from the one glPushAttrib uses, so this undoes
    // glPushClientAttrib only.
    driver();
}

extern "C" void glPopMatrix() {
    static const auto driver = reinterpret_cast<void (*)()>(driverFunction("glPopMatrix"));
    GameMemory::Outside outside;
    driver();
}

extern "C" void glPushAttrib(GLbitfield mask) {
    static const auto driver = reinterpret_cast<void (*)(GLbitfield)>(driverFunction("glPushAttrib"));
    GameMemory::Outside outside;
    driver(mask);
}

extern "C" void glPushClientAttrib(GLbitfield mask) {
    static const auto driver = reinterpret_cast<void (*)(GLbitfield)>(driverFunction("glPushClientAttrib"));
    GameMemory::Outside outside;
    driver(mask);
}

extern "C" void glPushMatrix() {
    static const auto driver = reinterpret_cast<void (*)()>(driverFunction("glPushMatrix"));
    GameMemory::Outside outside;
    driver();
}

extern "C" void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    static const auto driver =
        reinterpret_cast<void (*)(GLint, GLenum, GLsizei, const GLvoid*)>(driverFunction("glTexCoordPointer"));
    GameMemory::Outside outside;
    driver(size, type, stride, pointer);
}

extern "C" void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
    static const auto driver =
        reinterpret_cast<void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const GLvoid*)>(
            driverFunction("glTexImage2D"));
    GameMemory::Outside outside;
    // Null pixels are passed on like others: with no unpack buffer bound, they reserve the
    // texture's storage and leave its contents undefined. Pixels given are read before the call
    // returns, so the caller may free them afterwards.
    driver(target, level, internalFormat, width, height, border, format, type, pixels);
}

extern "C" void glTexParameteri(GLenum target, GLenum name, GLint param) {
    static const auto driver = reinterpret_cast<void (*)(GLenum, GLenum, GLint)>(driverFunction("glTexParameteri"));
    GameMemory::Outside outside;
    driver(target, name, param);
}

extern "C" void glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                                GLenum format, GLenum type, const GLvoid* pixels) {
    static const auto driver =
        reinterpret_cast<void (*)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const GLvoid*)>(
            driverFunction("glTexSubImage2D"));
    GameMemory::Outside outside;
    driver(target, level, xoffset, yoffset, width, height, format, type, pixels);
}

extern "C" void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    static const auto driver =
        reinterpret_cast<void (*)(GLint, GLenum, GLsizei, const GLvoid*)>(driverFunction("glVertexPointer"));
    GameMemory::Outside outside;
    driver(size, type, stride, pointer);
}

extern "C" void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    static const auto driver = reinterpret_cast<void (*)(GLint, GLint, GLsizei, GLsizei)>(driverFunction("glViewport"));
    GameMemory::Outside outside;
    driver(x, y, width, height);
}

extern "C" GLXContext glXCreateContext(Display* dpy, XVisualInfo* vis, GLXContext share, Bool direct) {
    static const auto driver =
        reinterpret_cast<GLXContext (*)(Display*, XVisualInfo*, GLXContext, Bool)>(driverFunction("glXCreateContext"));
    GameMemory::Outside outside;
    // The result is taken from the driver before outside is destroyed, so the whole creation runs
    // within its scope. A null context, meaning failure, reaches the caller untouched.
    return driver(dpy, vis, share, direct);
}

extern "C" void glXDestroyContext(Display* dpy, GLXContext context) {
    static const auto driver = reinterpret_cast<void (*)(Display*, GLXContext)>(driverFunction("glXDestroyContext"));
    GameMemory::Outside outside;
    // A context still current on a thread is not freed until it stops being current, so part of
    // the driver's clean-up may come in a later call.
    driver(dpy, context);
}

extern "C" GLXPbuffer glXCreatePbuffer(Display* dpy, GLXFBConfig config, const int* attributes) {
    static const auto driver =
        reinterpret_cast<GLXPbuffer (*)(Display*, GLXFBConfig, const int*)>(driverFunction("glXCreatePbuffer"));
    GameMemory::Outside outside;
    return driver(dpy, config, attributes);
}

extern "C" void glXDestroyPbuffer(Display* dpy, GLXPbuffer pbuffer) {
    static const auto driver = reinterpret_cast<void (*)(Display*, GLXPbuffer)>(driverFunction("glXDestroyPbuffer"));
    GameMemory::Outside outside;
    driver(dpy, pbuffer);
}

extern "C" Bool glXMakeCurrent(Display* dpy, GLXDrawable drawable, GLXContext context) {
    static const auto driver =
        reinterpret_cast<Bool (*)(Display*, GLXDrawable, GLXContext)>(driverFunction("glXMakeCurrent"));
    GameMemory::Outside outside;
    return driver(dpy, drawable, context);
}

extern "C" Bool glXMakeContextCurrent(Display* dpy, GLXDrawable draw, GLXDrawable read, GLXContext context) {
    static const auto driver = reinterpret_cast<Bool (*)(Display*, GLXDrawable, GLXDrawable, GLXContext)>(
        driverFunction("glXMakeContextCurrent"));
    GameMemory::Outside outside;
    // Takes separate drawables for drawing and reading, where glXMakeCurrent uses one for both;
    // each has its own driver pointer, and neither wrapper goes through the other.
    return driver(dpy, draw, read, context);
}

extern "C" void glXSwapBuffers(Display* dpy, GLXDrawable drawable) {
    static const auto driver = reinterpret_cast<void (*)(Display*, GLXDrawable)>(driverFunction("glXSwapBuffers"));
    GameMemory::Outside outside;
    driver(dpy, drawable);
}

extern "C" GLenum glGetError() {
    static const auto driver = reinterpret_cast<GLenum (*)()>(driverFunction("glGetError"));
    GameMemory::Outside outside;
    // Reading an error clears it, so the wrappers never ask for one themselves: the caller finds
    // what its own calls left.
    return driver();
}

extern "C" void glGetIntegerv(GLenum name, GLint* values) {
    static const auto driver = reinterpret_cast<void (*)(GLenum, GLint*)>(driverFunction("glGetIntegerv"));
    GameMemory::Outside outside;
    // How many integers are written depends on name: GL_VIEWPORT fills four, so room for one would
    // be overrun.
    driver(name, values);
}

extern "C" const GLubyte* glGetString(GLenum name) {
    static const auto driver = reinterpret_cast<const GLubyte* (*)(GLenum)>(driverFunction("glGetString"));
    GameMemory::Outside outside;
    // The text belongs to the driver and stays valid after outside ends; the caller must not free
    // it, and gets null on an error.
    return driver(name);
}

extern "C" GLboolean glIsEnabled(GLenum cap) {
    static const auto driver = reinterpret_cast<GLboolean (*)(GLenum)>(driverFunction("glIsEnabled"));
    GameMemory::Outside outside;
    return driver(cap);
}
