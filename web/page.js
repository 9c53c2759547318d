// The page around the game: it sizes the canvas to the window, shows the
// download's progress, hands the address's query to the program as its
// arguments, keeps the keyboard on the canvas and offers fullscreen.
(function () {
    'use strict';
    var canvasWidth = 800;
    var canvasHeight = 480;
    var stage = document.getElementById('stage');
    var canvas = document.getElementById('canvas');
    var loading = document.getElementById('loading');
    var loadingText = document.getElementById('loading-text');
    var loadingBar = document.getElementById('loading-bar');
    var message = document.getElementById('message');
    var fullscreen = document.getElementById('fullscreen');
    var lastLine = '';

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

    // "?seed=7&x" becomes --seed 7 --x.
    function argumentsOf(query) {
        var list = [];
        new URLSearchParams(query).forEach(function (value, key) {
            list.push('--' + key);
            if (value !== '') {
                list.push(value);
            }
        });
        return list;
    }

    window.Module = {
        canvas: canvas,
        arguments: argumentsOf(window.location.search),
        print: function (text) {
            console.log(text);
        },
        // Errors go to standard error, the last of them saying why the
        // program stopped.
        printErr: function (text) {
            lastLine = text;
            console.warn(text);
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
            canvas.focus();
        },
        onGameEnd: function (status) {
            show(status === 0 ? 'The game has ended. Reload the page to play again.'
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
    // The button takes no focus from the canvas, so the game keeps its keys.
    fullscreen.addEventListener('mousedown', function (event) {
        event.preventDefault();
    });
    fullscreen.addEventListener('click', function () {
        if (document.fullscreenElement) {
            document.exitFullscreen();
        } else if (stage.requestFullscreen) {
            stage.requestFullscreen();
        }
    });
    // A frame that the site does not allow to fill the screen gets no button.
    fullscreen.hidden = !document.fullscreenEnabled;
    fit();

    var script = document.createElement('script');
    script.src = 'brackenfold.js';
    script.onerror = function () {
        show('The game could not be downloaded.');
    };
    document.body.appendChild(script);
})();
