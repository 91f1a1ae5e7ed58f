/*
 * Asks Qt for the system's name, and OpenGL for its renderer through a temporary context on an
 * offscreen surface, so no window is needed.
 */
#include "kernel_api/diagnostics/system_info.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSysInfo>

QString GetSystemVersion() {
    return QSysInfo::prettyProductName();
}

QString GetVideoAdapterName() {
    // An offscreen surface needs a QGuiApplication; a console run gets an empty name.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return {};
    const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    QString name = renderer ? QString::fromUtf8(renderer) : QString();
    context.doneCurrent();
    return name;
}
