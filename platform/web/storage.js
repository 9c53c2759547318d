// The saved state's folder, kept in IndexedDB. It is loaded before the
// program starts, and copied back after every save, one copy at a time so
// that an older copy never lands after a newer one. A browser that keeps
// nothing (IndexedDB refused) still plays, saving for this visit only.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    var folder = '/state';
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('saved state');
    FS.syncfs(true, function (error) {
        if (error) {
            console.error('Saved state cannot be loaded from this browser\'s storage: ' + error);
        }
        removeRunDependency('saved state');
    });
});

(function () {
    var copying = false;
    var again = false;
    // How many copies have reached IndexedDB; tests wait on it.
    Module.stateCopies = 0;
    Module.keepState = function () {
        if (copying) {
            again = true;
            return;
        }
        copying = true;
        FS.syncfs(false, function (error) {
            copying = false;
            if (error) {
                console.error('Saved state cannot be kept in this browser\'s storage: ' + error);
            } else {
                ++Module.stateCopies;
            }
            if (again) {
                again = false;
                Module.keepState();
            }
        });
    };
})();
