// The page around the game: it sizes the canvas to the window, shows the
// download's progress, hands the address's query to the program as its
// arguments, keeps the keyboard on the canvas and offers fullscreen. It
// keeps the last game's replay for download, and starts the game again on a
// replay to watch or on a city of the player's own (the file buttons,
// files dropped on the page, ?replay= and ?map= naming files served beside
// the page), and once touched, shows the buttons a finger needs.
(function () {
    'use strict';
    var canvasWidth = 800;
    var canvasHeight = 480;
    var lastGameFile = '/state/last-game.replay';
    // Where the files the player gives are put for the program to read.
    var replayFolder = '/replays';
    var cityFolder = '/city';
    // A map's files fetched at most, against a map that names itself round.
    var maxMapFiles = 500;
    var stage = document.getElementById('stage');
    var canvas = document.getElementById('canvas');
    var loading = document.getElementById('loading');
    var loadingText = document.getElementById('loading-text');
    var loadingBar = document.getElementById('loading-bar');
    var message = document.getElementById('message');
    var status = document.getElementById('status');
    var fullscreen = document.getElementById('fullscreen');
    var save = document.getElementById('save');
    var crowd = document.getElementById('crowd');
    var lastLine = '';
    var cities = 0;
    // The arguments the game runs with, without a replay: a replay is
    // watched on the city it runs on.
    var cityArguments = [];
    var query = new URLSearchParams(window.location.search);

    // The canvas keeps its 800 x 480 pixels and is scaled as large as the
    // stage allows with its shape kept, black bars on two sides, as the
    // desktop's window does: sharp at a whole multiple of the screen's own
    // pixels, smooth otherwise.
    function fit() {
        var ratio = window.devicePixelRatio || 1;
        var width = stage.clientWidth * ratio;
        var height = stage.clientHeight * ratio;
        var scale = Math.min(width / canvasWidth, height / canvasHeight);
        if (!(scale > 0)) {
            return;
        }
        var left = Math.floor((width - Math.floor(canvasWidth * scale)) / 2);
        var top = Math.floor((height - Math.floor(canvasHeight * scale)) / 2);
        canvas.style.width = canvasWidth * scale / ratio + 'px';
        canvas.style.height = canvasHeight * scale / ratio + 'px';
        canvas.style.left = left / ratio + 'px';
        canvas.style.top = top / ratio + 'px';
        canvas.classList.toggle('sharp', scale === Math.floor(scale));
    }

    function show(text) {
        loading.hidden = true;
        message.textContent = text;
        message.hidden = false;
    }

    // One line over the game, which goes on: a refusal, or what the program
    // said last.
    function tell(text) {
        status.textContent = text;
        status.hidden = false;
    }

    // "?seed=7&x" becomes --seed 7 --x.
    function argumentsOf(parameters) {
        var list = [];
        parameters.forEach(function (value, key) {
            list.push('--' + key);
            if (value !== '') {
                list.push(value);
            }
        });
        return list;
    }

    // The arguments without an option and its value.
    function without(list, option) {
        var at = list.indexOf(option);
        return at < 0 ? list : list.slice(0, at).concat(list.slice(at + 2));
    }

    // A file name of the player's as one name in a folder of the program's.
    function fileName(name) {
        return name.replace(/[\/\\\n\r]/g, '_') || 'unnamed';
    }

    // Starts the game again with `list`, which is the city's from then on
    // unless it is a replay's. A refusal is the program's one line, shown
    // over the game, which goes on.
    function start(list) {
        lastLine = '';
        var result = Module.ccall('brackenfold_start', 'number', ['string'], [list.join('\n')]);
        if (result !== 0) {
            tell(lastLine || 'The game refused to start.');
            return;
        }
        if (list.indexOf('--replay') < 0) {
            cityArguments = list;
        }
        message.hidden = true;
        status.hidden = true;
        canvas.focus();
    }

    function crowdOf(list) {
        var at = list.indexOf('--crowd');
        return at < 0 ? crowd.defaultValue : list[at + 1];
    }

    function keptReplay() {
        return FS.analyzePath(lastGameFile).exists;
    }

    // The last game's replay as a file of the player's.
    function download() {
        if (!keptReplay()) {
            return;
        }
        var blob = new Blob([FS.readFile(lastGameFile)], {type: 'text/plain'});
        var link = document.createElement('a');
        var when = new Date().toISOString().slice(0, 19).replace(/[-:]/g, '').replace('T', '-');
        link.href = URL.createObjectURL(blob);
        link.download = 'brackenfold-' + when + '.replay';
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function () {
            URL.revokeObjectURL(link.href);
        }, 0);
    }

    // Puts bytes where the program reads them; pictures pass the browser's
    // decoder first, as the data package's do (pictures.js).
    function put(path, bytes) {
        var at = path.lastIndexOf('/');
        FS.mkdirTree(path.slice(0, at));
        return new Promise(function (resolve) {
            FS.createPreloadedFile(path.slice(0, at), path.slice(at + 1), bytes, true, true,
                                   resolve, resolve);
        });
    }

    function watch(name, bytes) {
        var path = replayFolder + '/' + fileName(name);
        FS.mkdirTree(replayFolder);
        FS.writeFile(path, bytes);
        // The replay has its own seed.
        start(without(cityArguments, '--seed').concat(['--replay', path]));
    }

    // A folder of its own for every city the player gives, so that nothing
    // of an earlier one is mixed in.
    function newCityFolder() {
        ++cities;
        return cityFolder + '/' + cities;
    }

    // The player's files by their paths (as in a folder or a zip), the map
    // among them started. A path that climbs out of its folder is left out.
    function playCity(files) {
        var folder = newCityFolder();
        var paths = {};
        var maps = [];
        Object.keys(files).forEach(function (name) {
            var parts = name.split('/').filter(function (part) {
                return part !== '' && part !== '.';
            });
            if (parts.length === 0 || parts.indexOf('..') >= 0) {
                return;
            }
            var path = folder + '/' + parts.map(fileName).join('/');
            paths[path] = files[name];
            if (/\.(tmx|tmj)$/i.test(path) || (/\.json$/i.test(path) && isJsonMap(files[name]))) {
                maps.push(path);
            }
        });
        if (maps.length !== 1) {
            tell(maps.length === 0
                     ? 'No map among these files: choose a Tiled map (.tmx or .tmj) with its tile sets and pictures.'
                     : 'More than one map among these files (' +
                           maps.map(function (map) {
                               return map.slice(folder.length + 1);
                           }).join(', ') + '): choose one.');
            return;
        }
        Promise.all(Object.keys(paths).map(function (path) {
            return put(path, paths[path]);
        })).then(function () {
            startCity(maps[0]);
        });
    }

    function startCity(map) {
        var list = without(without(argumentsOf(query), '--map'), '--replay');
        start(without(list, '--crowd').concat(['--map', map, '--crowd', crowd.value]));
    }

    function isJsonMap(bytes) {
        try {
            var value = JSON.parse(new TextDecoder().decode(bytes));
            return value.type === 'map' || (Array.isArray(value.layers) && 'tilesets' in value);
        } catch (error) {
            return false;
        }
    }

    function readFile(file) {
        return file.arrayBuffer().then(function (buffer) {
            return new Uint8Array(buffer);
        });
    }

    // Files the player chose or dropped: a replay is watched; anything else
    // is a city (a zip is opened).
    function take(entries) {
        if (entries.length === 0) {
            return;
        }
        var replay = entries.find(function (entry) {
            return /\.replay$/i.test(entry.path);
        });
        if (replay) {
            readFile(replay.file).then(function (bytes) {
                watch(replay.file.name, bytes);
            });
            return;
        }
        Promise.all(entries.map(function (entry) {
            return readFile(entry.file);
        })).then(function (contents) {
            var files = {};
            var failed = null;
            entries.forEach(function (entry, index) {
                if (!/\.zip$/i.test(entry.path)) {
                    files[entry.path] = contents[index];
                    return;
                }
                try {
                    var unzipped = fflate.unzipSync(contents[index]);
                    Object.keys(unzipped).forEach(function (name) {
                        if (!name.endsWith('/')) {
                            files[name] = unzipped[name];
                        }
                    });
                } catch (error) {
                    failed = 'The zip ' + entry.file.name + ' cannot be opened: ' + error.message;
                }
            });
            if (failed) {
                tell(failed);
            } else {
                playCity(files);
            }
        });
    }

    function chosen(input) {
        var entries = Array.prototype.map.call(input.files, function (file) {
            return {path: file.webkitRelativePath || file.name, file: file};
        });
        input.value = '';
        take(entries);
    }

    // Dropped files and folders, a folder's files with their paths in it.
    function dropped(items) {
        var entries = [];
        function walk(entry, prefix) {
            if (entry.isFile) {
                return new Promise(function (resolve) {
                    entry.file(function (file) {
                        entries.push({path: prefix + file.name, file: file});
                        resolve();
                    }, resolve);
                });
            }
            var reader = entry.createReader();
            // A folder is read in batches until one comes empty.
            function more() {
                return new Promise(function (resolve) {
                    reader.readEntries(resolve, function () {
                        resolve([]);
                    });
                }).then(function (batch) {
                    if (batch.length === 0) {
                        return null;
                    }
                    return Promise.all(batch.map(function (child) {
                        return walk(child, prefix + entry.name + '/');
                    })).then(more);
                });
            }
            return more();
        }
        var walks = [];
        Array.prototype.forEach.call(items, function (item) {
            var entry = item.webkitGetAsEntry && item.webkitGetAsEntry();
            if (entry) {
                walks.push(walk(entry, ''));
            }
        });
        Promise.all(walks).then(function () {
            take(entries);
        });
    }

    // A file served beside the page, as bytes; null when it cannot be had.
    function fetchBytes(url) {
        return fetch(url).then(function (response) {
            if (!response.ok) {
                throw new Error(response.status + ' ' + response.statusText);
            }
            return response.arrayBuffer();
        }).then(function (buffer) {
            return new Uint8Array(buffer);
        });
    }

    // The files a Tiled map, tile set or template names, by address
    // (external tile sets, pictures, templates).
    function namedFiles(url, bytes) {
        var text = new TextDecoder().decode(bytes);
        var names = [];
        if (/\.(tmj|tsj|tj|json)$/i.test(url.pathname)) {
            var visit = function (value) {
                if (Array.isArray(value)) {
                    value.forEach(visit);
                } else if (value && typeof value === 'object') {
                    ['source', 'image', 'template'].forEach(function (key) {
                        if (typeof value[key] === 'string') {
                            names.push(value[key]);
                        }
                    });
                    Object.keys(value).forEach(function (key) {
                        visit(value[key]);
                    });
                }
            };
            try {
                visit(JSON.parse(text));
            } catch (error) {
                return [];
            }
        } else {
            var document = new DOMParser().parseFromString(text, 'application/xml');
            Array.prototype.forEach.call(document.querySelectorAll('[source], [template]'),
                                         function (element) {
                names.push(element.getAttribute('source') || element.getAttribute('template'));
            });
        }
        return names.filter(function (name) {
            return name !== '';
        }).map(function (name) {
            return new URL(name, url);
        }).filter(function (named) {
            return named.origin === window.location.origin;
        });
    }

    // ?map=NAME: the map served beside the page, with the files it names
    // (or a zip of them), put into a city folder; answers its path there.
    // The files it names that cannot be had are left for the map reader to
    // report, as on the desktop.
    function fetchCity(name) {
        var folder = newCityFolder();
        var first = new URL(name, window.location.href);
        if (/\.zip$/i.test(first.pathname)) {
            return fetchBytes(first).then(function (bytes) {
                var unzipped = fflate.unzipSync(bytes);
                var maps = Object.keys(unzipped).filter(function (file) {
                    return /\.(tmx|tmj)$/i.test(file) && file.split('/').indexOf('..') < 0;
                });
                if (maps.length !== 1) {
                    throw new Error(maps.length === 0 ? 'it holds no map' : 'it holds more than one map');
                }
                return Promise.all(Object.keys(unzipped).filter(function (file) {
                    return !file.endsWith('/') && file.split('/').indexOf('..') < 0;
                }).map(function (file) {
                    return put(folder + '/' + file, unzipped[file]);
                })).then(function () {
                    return folder + '/' + maps[0];
                });
            });
        }
        var seen = {};
        var count = 0;
        function get(url, required) {
            if (seen[url.href] || count >= maxMapFiles) {
                return Promise.resolve();
            }
            seen[url.href] = true;
            ++count;
            return fetchBytes(url).then(function (bytes) {
                var path = folder + decodeURIComponent(url.pathname);
                var named = /\.(png|jpe?g)$/i.test(url.pathname) ? [] : namedFiles(url, bytes);
                return put(path, bytes).then(function () {
                    return Promise.all(named.map(function (next) {
                        return get(next, false);
                    }));
                });
            }, function (error) {
                if (required) {
                    throw error;
                }
            });
        }
        return get(first, true).then(function () {
            return folder + decodeURIComponent(first.pathname);
        });
    }

    // Before the program starts: the replay or the map that the address
    // names, fetched, and the arguments (which the program is started with)
    // pointed at them, or rid of them when they cannot be had.
    function fetchNamed(list) {
        var fetches = [];
        var replay = query.get('replay');
        if (replay) {
            var path = replayFolder + '/' + fileName(replay);
            fetches.push(fetchBytes(new URL(replay, window.location.href)).then(function (bytes) {
                FS.mkdirTree(replayFolder);
                FS.writeFile(path, bytes);
                list[list.indexOf('--replay') + 1] = path;
            }, function (error) {
                // The game starts without it.
                list.splice(list.indexOf('--replay'), 2);
                tell('The replay ' + replay + ' cannot be downloaded: ' + error.message);
            }));
        }
        var map = query.get('map');
        if (map) {
            fetches.push(fetchCity(map).then(function (path) {
                list[list.indexOf('--map') + 1] = path;
            }, function (error) {
                list.splice(list.indexOf('--map'), 2);
                tell('The map ' + map + ' cannot be downloaded: ' + error.message);
            }));
        }
        return Promise.all(fetches);
    }

    var startArguments = argumentsOf(query);
    if (query.has('crowd')) {
        crowd.value = query.get('crowd');
    }
    window.Module = {
        canvas: canvas,
        arguments: startArguments,
        preRun: [function () {
            addRunDependency('named files');
            fetchNamed(startArguments).then(function () {
                cityArguments = without(startArguments, '--replay');
                removeRunDependency('named files');
            });
        }],
        print: function (text) {
            console.log(text);
        },
        // Errors go to standard error, the last of them saying why the
        // program stopped; while it runs, the page shows them.
        printErr: function (text) {
            lastLine = text;
            console.warn(text);
            if (Module.calledRun && message.hidden) {
                tell(text);
            }
        },
        // The download of the data package reports "... (done/total)".
        setStatus: function (text) {
            var parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
            if (parts) {
                var percent = Math.round(100 * Number(parts[1]) / Number(parts[2]));
                loadingText.textContent = 'Loading… ' + percent + '%';
                loadingBar.style.width = percent + '%';
                loading.setAttribute('aria-valuenow', String(percent));
            }
        },
        onRuntimeInitialized: function () {
            loading.hidden = true;
            save.disabled = !keptReplay();
            canvas.focus();
        },
        // The button stands out until the game just played is saved.
        onReplayKept: function () {
            save.disabled = false;
            save.classList.add('fresh');
        },
        // The game so far is kept when it stops with an error.
        onGameEnd: function (code) {
            Module.keepState();
            save.disabled = !keptReplay();
            status.hidden = true;
            show(code === 0 ? 'The game has ended. Reload the page to play again.'
                            : 'The game stopped: ' + lastLine);
        },
        onAbort: function (what) {
            show('The game stopped: ' + what);
        }
    };

    window.addEventListener('resize', fit);
    document.addEventListener('fullscreenchange', function () {
        fit();
        canvas.focus();
    });
    // The bar's buttons take no focus from the canvas, so the game keeps its keys.
    Array.prototype.forEach.call(document.querySelectorAll('#bar button'), function (button) {
        button.addEventListener('mousedown', function (event) {
            event.preventDefault();
        });
    });
    fullscreen.addEventListener('click', function () {
        if (document.fullscreenElement) {
            document.exitFullscreen();
        } else if (stage.requestFullscreen) {
            stage.requestFullscreen();
        }
    });
    // A finger or a pen on the page: hints for them, and buttons for the
    // notes and the pause, which press the game's keys for them.
    document.addEventListener('pointerdown', function (event) {
        if (event.pointerType !== 'mouse' && !document.body.classList.contains('touched')) {
            document.body.classList.add('touched');
            fit();
        }
    }, true);
    Array.prototype.forEach.call(document.querySelectorAll('#touch button'), function (button) {
        var code = Number(button.dataset.key);
        var held = false;
        function send(kind) {
            (Module.brackenfoldInput = Module.brackenfoldInput || []).push(kind, code, 0);
        }
        button.addEventListener('pointerdown', function (event) {
            // The canvas keeps the keyboard, as with the Fullscreen button.
            event.preventDefault();
            held = true;
            send(4);
        });
        ['pointerup', 'pointercancel', 'pointerleave'].forEach(function (type) {
            button.addEventListener(type, function () {
                if (held) {
                    held = false;
                    send(5);
                }
            });
        });
    });
    // A frame that the site does not allow to fill the screen gets no button.
    fullscreen.hidden = !document.fullscreenEnabled;
    save.addEventListener('click', function () {
        save.classList.remove('fresh');
        download();
    });
    [['watch', 'watch-file'], ['city', 'city-files'], ['city-folder', 'city-folder-files']].forEach(
        function (pair) {
            var input = document.getElementById(pair[1]);
            document.getElementById(pair[0]).addEventListener('click', function () {
                input.click();
            });
            input.addEventListener('change', function () {
                chosen(input);
            });
        });
    // The folder button only where the browser can choose folders.
    document.getElementById('city-folder').hidden =
        !('webkitdirectory' in document.getElementById('city-folder-files'));
    // Another crowd starts the city again.
    crowd.addEventListener('change', function () {
        if (crowd.value !== crowdOf(cityArguments)) {
            start(without(cityArguments, '--crowd').concat(['--crowd', crowd.value]));
        }
    });
    status.addEventListener('click', function () {
        status.hidden = true;
        canvas.focus();
    });
    document.addEventListener('dragover', function (event) {
        event.preventDefault();
    });
    document.addEventListener('drop', function (event) {
        event.preventDefault();
        if (Module.calledRun) {
            dropped(event.dataTransfer.items);
        }
    });
    fit();

    var script = document.createElement('script');
    script.src = 'brackenfold.js';
    script.onerror = function () {
        show('The game could not be downloaded.');
    };
    document.body.appendChild(script);
})();
