// The pictures of the data package, decoded by the browser while the page
// loads it: the program asks for their pixels with
// emscripten_get_preloaded_image_data. A picture the browser cannot decode
// stays a file without pixels, which the program reports like any broken
// picture, instead of the whole load stopping. Sounds are sounds.js's;
// emscripten's own decoders are left out.
Module.noImageDecoding = true;
Module.noAudioDecoding = true;
Module.preloadPlugins = Module.preloadPlugins || [];
Module.preloadPlugins.push({
    canHandle: function (name) {
        return /\.(png|jpe?g)$/i.test(name);
    },
    handle: function (bytes, name, onload) {
        var type = /\.png$/i.test(name) ? 'image/png' : 'image/jpeg';
        var url = URL.createObjectURL(new Blob([bytes], {type: type}));
        var image = new Image();
        image.onload = function () {
            var canvas = document.createElement('canvas');
            canvas.width = image.naturalWidth;
            canvas.height = image.naturalHeight;
            // Kept in memory, not on the GPU: the program reads every pixel back.
            canvas.getContext('2d', {willReadFrequently: true}).drawImage(image, 0, 0);
            // Where emscripten_get_preloaded_image_data looks: newer
            // emscripten (Debian 13's) keeps it in a variable of its own.
            (typeof preloadedImages !== 'undefined' ? preloadedImages : Module.preloadedImages)[name] =
                canvas;
            URL.revokeObjectURL(url);
            onload(bytes);
        };
        image.onerror = function () {
            URL.revokeObjectURL(url);
            onload(bytes);
        };
        image.src = url;
    }
});
