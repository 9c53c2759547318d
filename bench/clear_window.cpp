// The floor of an idle window: a GLFW window with an OpenGL context that
// only clears and presents, 30 times a second, sleeping in between as the
// game's loop does. bench/measure_program.sh measures it beside the menu.

#include <GLFW/glfw3.h>

#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t stop = 0;

void OnStop(int) {
    stop = 1;
}

}  // namespace

int main() {
    if (!glfwInit()) {
        std::fputs("no display\n", stderr);
        return 1;
    }
    GLFWwindow* window = glfwCreateWindow(800, 480, "Clearing window", nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        return 1;
    }
    std::signal(SIGTERM, OnStop);
    std::signal(SIGINT, OnStop);
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    constexpr double kPeriod = 1.0 / 30;
    double next = glfwGetTime();
    while (!stop && !glfwWindowShouldClose(window)) {
        const double now = glfwGetTime();
        if (now < next) {
            glfwWaitEventsTimeout(next - now);
            continue;
        }
        next += kPeriod;
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(window);
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
